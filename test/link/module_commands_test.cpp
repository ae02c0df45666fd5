/*
 * Checks the exact output reports that ModuleCommands builds and writes through ModuleLink. Each
 * report has byte 0 zero and the command word from byte 1, with its payload at a fixed offset: 7
 * for frames and lists, 5 for item tables, 8 for slots. Frames are a length byte followed by KWP
 * bytes ending in a sum-of-bytes checksum. The tests cover the 28-report FI script, which stops at
 * the first failed write, and the 8-report ABS script, which attempts every write even after a
 * failure. They also cover single commands, truncation at the end of the report, and KwpRequest's
 * checksum.
 */
#include "link/module_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/session_state.h"
#include "base/virtual_clock.h"
#include "link/module_link.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

// One expected output report: the command text from byte 1, then bytes set from given offsets.
struct Expected {
  // word is compared from byte 1 for its own length only. bytes maps a start offset to the values
  // expected there, and all other bytes go unchecked.
  std::string word;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> bytes;
};

// where labels every failure with the write being checked, since one test checks many reports.
void ExpectReport(const HidReport& report, const Expected& want, const std::string& where) {
  EXPECT_EQ(report[0], 0) << where;
  EXPECT_EQ(
      std::string(report.begin() + 1, report.begin() + 1 + static_cast<long>(want.word.size())),
      want.word)
      << where;
  for (const auto& [offset, bytes] : want.bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      EXPECT_EQ(report[offset + i], bytes[i]) << where << " byte " << offset + i;
    }
  }
}

// SetUp opens the module through link before each test, so every command is sent with the handles
// already open.
struct ModuleCommandsTest : ::testing::Test {
  ScriptedHidBackend bus;
  ScriptedUi ui;
  SessionState session;
  VirtualClock clock;
  ModuleLink link{bus, ui, session, clock};
  ModuleCommands commands{link};

  void SetUp() override {
    bus.AddInterface(0, 1240, 1527);
    ASSERT_TRUE(link.OpenModule(1240, 1527));
  }
};

TEST_F(ModuleCommandsTest, FiScriptSendsTheTwentyEightReportsByteForByte) {
  // Prefilling with 0xAA exposes every byte a command does not set. For example, KDS2..KDS5 expect
  // byte 64 to still read 0xAA.
  link.outputReport.fill(0xAA);  // leftovers of an earlier command
  ASSERT_TRUE(commands.RunFiScript());
  // Frames after "Init0" read 0x80, target, 0xF1, data length, data, checksum. For Comm10:
  // 0x80+0x11+0xF1+0x02+0x21+0x00 = 421, and 421 mod 256 = 0xA5.
  const std::vector<Expected> script = {
      {"InitL", {{7, {0x02, 0x19, 0x19}}, {31, {0x00}}}},
      {"Init0", {{7, {0x05, 0x81, 0x11, 0xF1, 0x81, 0x04}}, {31, {0x00}}}},
      {"DisC.", {{7, {0x06, 0x80, 0x11, 0xF1, 0x01, 0x82, 0x05}}}},
      {"Comm01", {{7, {0x06, 0x80, 0x11, 0xF1, 0x01, 0x1A, 0x9D}}}},
      {"Comm02", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x10, 0x80, 0x14}}}},
      {"Comm03", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x32, 0x81, 0x37}}}},
      {"Comm04", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x14, 0x01, 0x99}}}},
      {"Comm05", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x13, 0x01, 0x98}}}},
      {"Comm06", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0x56, 0xFB}}}},
      {"Comm10", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0x00, 0xA5}}}},
      {"Comm11", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0x20, 0xC5}}}},
      {"Comm12", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0x40, 0xE5}}}},
      {"Comm13", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0x60, 0x05}}}},
      {"Comm14", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0x80, 0x25}}}},
      {"Comm15", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0xA0, 0x45}}}},
      {"Comm16", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0xC0, 0x65}}}},
      {"Comm17", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0xE0, 0x85}}}},
      {"Comm20", {{7, {0x09, 0x80, 0x11, 0xF1, 0x04, 0x12, 0x01, 0x01, 0x54, 0xEE}}}},
      {"Comm21", {{7, {0x09, 0x80, 0x11, 0xF1, 0x04, 0x12, 0x02, 0x01, 0x54, 0xEF}}}},
      {"Comm22", {{7, {0x09, 0x80, 0x11, 0xF1, 0x04, 0x12, 0x03, 0x01, 0x54, 0xF0}}}},
      {"Comm23", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0x09, 0xAE}}}},
      {"KDS1",
       {{5, {0xF0, 0xEF, 0xEF, 0xEE, 0xED, 0xEC, 0xE4, 0xE3, 0xE2, 0xE1, 0xE0, 0x40, 0x41, 0x00}}}},
      // The clean buffer of a table is bytes 0..63: byte 64 keeps what was there.
      {"KDS2", {{5, std::vector<std::uint8_t>(59, 0)}, {64, {0xAA}}}},
      {"KDS3", {{5, std::vector<std::uint8_t>(59, 0)}, {64, {0xAA}}}},
      {"KDS4", {{5, std::vector<std::uint8_t>(59, 0)}, {64, {0xAA}}}},
      {"KDS5", {{5, std::vector<std::uint8_t>(59, 0)}, {64, {0xAA}}}},
      {"List", {{7, {0x02, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x01, 0x00}}}},
      {"Start", {}},
  };
  ASSERT_EQ(bus.writes.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    ExpectReport(bus.writes[i], script[i], "write " + std::to_string(i + 1));
  }
  // "InitL" then "Init0": the wake-up bytes 8, 9 are overwritten by the frame.
  EXPECT_EQ(bus.writes[1][8], 0x81);
}

TEST_F(ModuleCommandsTest, FiScriptEndsAtTheFirstFailedWrite) {
  bus.writeFails = true;
  EXPECT_FALSE(commands.RunFiScript());
  // With every write failing, nothing is recorded and the script reports failure.
  EXPECT_TRUE(bus.writes.empty());
}

TEST_F(ModuleCommandsTest, AbsScriptSendsItsEightReportsByteForByte) {
  // ABS frames address target 0x28 where FI frames use 0x11, and the checksums change to match.
  commands.RunAbsScript();
  const std::vector<Expected> script = {
      {"InitL", {{7, {0x02, 0x19, 0x19}}}},
      {"Init0", {{7, {0x05, 0x81, 0x28, 0xF1, 0x81, 0x1B}}}},
      {"DisC.", {{7, {0x06, 0x80, 0x28, 0xF1, 0x01, 0x82, 0x1C}}}},
      {"Comm01", {{7, {0x06, 0x80, 0x28, 0xF1, 0x01, 0x1A, 0xB4}}}},
      {"Comm02", {{7, {0x07, 0x80, 0x28, 0xF1, 0x02, 0x10, 0x80, 0x2B}}}},
      {"Comm04", {{7, {0x08, 0x80, 0x28, 0xF1, 0x03, 0x14, 0x40, 0x00, 0xF0}}}},
      {"Comm05", {{7, {0x09, 0x80, 0x28, 0xF1, 0x04, 0x18, 0x00, 0x40, 0x00, 0xF5}}}},
      {"List", {{7, {0x02, 0x01, 0x05, 0x05, 0x05, 0x00, 0x00, 0x00}}}},
  };
  ASSERT_EQ(bus.writes.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    ExpectReport(bus.writes[i], script[i], "write " + std::to_string(i + 1));
  }
}

TEST_F(ModuleCommandsTest, SlotReprogrammingAndSingleCommands) {
  struct Case {
    std::function<bool(ModuleCommands&)> send;
    Expected want;
  };
  // Comm24 carries both the freeze-frame and the routine requests. GetId places its three
  // arguments raw at byte 7, and StopCommunicationNoFrame sends "DisC." with only a zero at byte 7
  // instead of a frame.
  const std::vector<Case> cases = {
      {[](ModuleCommands& c) { return c.RequestLocalIdentifier(0x66); },
       {"Comm23", {{7, {0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0x66, 0x0B}}}}},
      {[](ModuleCommands& c) { return c.RequestFreezeFrame(2, 4); },
       {"Comm24", {{7, {0x09, 0x80, 0x11, 0xF1, 0x04, 0x12, 0x02, 0x01, 0x04, 0x9F}}}}},
      {[](ModuleCommands& c) { return c.StartRoutine(0x02); },
       {"Comm24", {{7, {0x08, 0x80, 0x11, 0xF1, 0x03, 0x31, 0x81, 0x02, 0x39}}}}},
      {[](ModuleCommands& c) { return c.GetId(13, 5, 59); }, {"Get_ID", {{7, {13, 5, 59}}}}},
      {[](ModuleCommands& c) { return c.StopCommunicationNoFrame(); }, {"DisC.", {{7, {0}}}}},
      {[](ModuleCommands& c) { return c.Power(); }, {"Power", {}}},
      {[](ModuleCommands& c) { return c.BootUpload(); }, {"Boot_Upload", {}}},
      {[](ModuleCommands& c) { return c.GetSerial(); }, {"Get_SN", {}}},
      {[](ModuleCommands& c) { return c.GetType(); }, {"Get_Type", {}}},
      {[](ModuleCommands& c) { return c.Stop(); }, {"Stop", {}}},
      {[](ModuleCommands& c) {
         return c.SendList(std::vector<std::uint8_t>{0x05, 0x17, 0x00});
       },
       {"List", {{7, {0x05, 0x17, 0x00}}}}},
      {[](ModuleCommands& c) {
         return c.ItemTable(3, {0x40, 0x41});
       },
       {"KDS3", {{5, {0x40, 0x41}}}}},
  };
  for (const Case& c : cases) {
    bus.writes.clear();
    ASSERT_TRUE(c.send(commands));
    ASSERT_EQ(bus.writes.size(), 1u);
    ExpectReport(bus.writes[0], c.want, c.want.word);
  }
}

// Whatever is longer than the report fills it to its last byte and no further.
TEST_F(ModuleCommandsTest, ContentLongerThanTheReportIsCutAtItsLastByte) {
  // Values 1..70 make each report byte show which source byte landed in it.
  std::vector<std::uint8_t> longer(70);
  for (std::size_t i = 0; i < longer.size(); ++i) {
    longer[i] = static_cast<std::uint8_t>(i + 1);
  }
  struct Case {
    const char* what;
    std::function<bool(ModuleCommands&)> send;
    std::size_t offset;  // where the content starts
  };
  const Case cases[] = {
      {"slot", [&](ModuleCommands& c) { return c.StoreSlot(7, longer); }, 8},
      {"list", [&](ModuleCommands& c) { return c.SendList(longer); }, 7},
      {"item table", [&](ModuleCommands& c) { return c.ItemTable(2, longer); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bus.writes.clear();
    ASSERT_TRUE(c.send(commands));
    ASSERT_EQ(bus.writes.size(), 1u);
    const HidReport& sent = bus.writes[0];
    // Byte offset + k must hold longer[k] up to the last report byte. Everything after that in the
    // source is dropped.
    for (std::size_t at = c.offset; at < kReportSize; ++at) {
      EXPECT_EQ(sent[at], longer[at - c.offset]) << "byte " << at;
    }
  }
}

// A module that takes every write but one.
struct OneWriteFails : ScriptedHidBackend {
  // failingWrite counts from 1, and 0 means no write fails. attempts counts every call, the
  // failing one included.
  int failingWrite = 0;  // counted from 1
  int attempts = 0;
  bool Write(HidHandle handle, const HidReport& report) override {
    // The failing write is never passed on to the base class, so it is missing from writes.
    return ++attempts != failingWrite && ScriptedHidBackend::Write(handle, report);
  }
};

struct ConnectionScripts : ::testing::Test {
  OneWriteFails bus;
  ScriptedUi ui;
  SessionState session;
  VirtualClock clock;
  ModuleLink link{bus, ui, session, clock};
  ModuleCommands commands{link};

  void SetUp() override {
    bus.AddInterface(0, 1240, 1527);
    ASSERT_TRUE(link.OpenModule(1240, 1527));
  }
  // Resets the counter and the recorded writes so each loop round starts clean.
  void FailWrite(int failing) {
    bus.failingWrite = failing;
    bus.attempts = 0;
    bus.writes.clear();
  }
};

TEST_F(ConnectionScripts, TheFiScriptEndsAtTheFailedWrite) {
  for (int failing = 1; failing <= 28; ++failing) {
    SCOPED_TRACE(failing);
    FailWrite(failing);
    EXPECT_FALSE(commands.RunFiScript());
    // The script stops right after the failed write. With failing = 5, exactly 5 writes are
    // attempted.
    EXPECT_EQ(bus.attempts, failing);
  }
}

TEST_F(ConnectionScripts, TheAbsScriptMakesEveryWriteAndReportsTheFailure) {
  for (int failing = 1; failing <= 8; ++failing) {
    SCOPED_TRACE(failing);
    FailWrite(failing);
    EXPECT_FALSE(commands.RunAbsScript());
    // All 8 writes are attempted and 7 recorded whichever one fails, and the script still returns
    // false.
    EXPECT_EQ(bus.attempts, 8);
    EXPECT_EQ(bus.writes.size(), 7u);
  }
}

TEST(KwpRequest, CarriesTheIso14230Checksum) {
  // The checksum is the byte sum mod 256: 0x80+0x11+0xF1+0x02+0x21+0xE0 = 645, and 645 − 512 =
  // 0x85.
  EXPECT_EQ(KwpRequest(0x11, {0x21, 0xE0}),
            (std::vector<std::uint8_t>{0x80, 0x11, 0xF1, 0x02, 0x21, 0xE0, 0x85}));
  // 0x80+0x28+0xF1+0x04+0x18+0x00+0x40+0x00 = 501, and 501 − 256 = 0xF5.
  EXPECT_EQ(KwpRequest(0x28, {0x18, 0x00, 0x40, 0x00}).back(), 0xF5);
}

}  // namespace
