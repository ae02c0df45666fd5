#include "link/module_link.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/logger.h"
#include "base/session_state.h"
#include "base/virtual_clock.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

namespace fs = std::filesystem;

std::vector<HidReport> ReadRecords(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.size() % kReportSize, 0u);
  std::vector<HidReport> records(bytes.size() / kReportSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::copy_n(bytes.begin() + static_cast<long>(i * kReportSize), kReportSize,
                records[i].begin());
  }
  return records;
}

struct ModuleLinkTest : ::testing::Test {
  ScriptedHidBackend bus;
  ScriptedUi ui;
  SessionState session;
  VirtualClock clock;
  ModuleLink link{bus, ui, session, clock};
  fs::path folder;

  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("tesmar_link_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    link.SetTempRecordingPath(folder / "Vozurevi_Temp.KDT");
    link.SetRecordingHeader("200", "123456");
    bus.AddInterface(0, kModuleVendorId, kModuleProductId);
    ASSERT_TRUE(link.OpenModule(kModuleVendorId, kModuleProductId));
  }
  void TearDown() override {
    link.CloseTempRecording();
    fs::remove_all(folder);
  }

  // Feeds one report through the reader.
  ReadOutcome Feed(const HidReport& report) {
    bus.QueueInput(report);
    return link.ReadOne(0);
  }
  // Gets the recording going, so the reports after it are recorded as themselves.
  void StartRecording() {
    ASSERT_EQ(Feed(EcuReply(0x11, {0x50})), ReadOutcome::Published);
    link.ConsumeReport();
  }
};

TEST_F(ModuleLinkTest, FirstReportBecomesHeaderAndEmptyRecordThenReportsAreRecordedAsPublished) {
  session.currentPage = 2;
  HidReport first = EcuReply(0x11, {0x5A, '2', '1', '1'});
  first[64] = 0x77;
  ASSERT_EQ(Feed(first), ReadOutcome::Published);

  auto records = ReadRecords(folder / "Vozurevi_Temp.KDT");
  ASSERT_EQ(records.size(), 2u);
  HidReport header{};
  header[10] = '2', header[11] = '0', header[12] = '0';
  for (int i = 0; i < 6; ++i) {
    header[20 + i] = static_cast<std::uint8_t>('1' + i);
  }
  header[30] = '2', header[31] = '0', header[32] = '0';
  header[64] = 0x77;
  EXPECT_EQ(records[0], header);
  HidReport empty{};
  empty[0] = 2;
  empty[64] = 0x77;
  EXPECT_EQ(records[1], empty);
  EXPECT_EQ(link.InputReport(), empty);  // the report that started it is lost
  EXPECT_EQ(link.RecordCount(), 1u);

  link.ConsumeReport();
  const HidReport second = EcuReply(0x11, {0x61, 0x09, 0x12, 0x34});
  ASSERT_EQ(Feed(second), ReadOutcome::Published);
  records = ReadRecords(folder / "Vozurevi_Temp.KDT");
  ASSERT_EQ(records.size(), 3u);
  HidReport expected = second;
  expected[0] = 2;
  EXPECT_EQ(records[2], expected);
  EXPECT_EQ(link.RecordCount(), 2u);
}

// The header keeps ten bytes for each text: a longer one is cut, never spilling into the next.
TEST_F(ModuleLinkTest, HeaderTextsAreCutToTheirTenBytes) {
  struct Case {
    const char* id;
    const char* serial;
    std::string bytes10To29;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKL", "", std::string("ABCDEFGHIJ") + std::string(10, '\0')},
      {"200", "12345678901234", std::string("200") + std::string(7, '\0') + "1234567890"},
      {"", "", std::string(20, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    link.DiscardRecording();
    link.SetRecordingHeader(c.id, c.serial);
    ASSERT_EQ(Feed(EcuReply(0x11, {0x50})), ReadOutcome::Published);
    link.ConsumeReport();
    const auto records = ReadRecords(folder / "Vozurevi_Temp.KDT");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::string(records[0].begin() + 10, records[0].begin() + 30), c.bytes10To29);
    EXPECT_EQ(std::string(records[0].begin() + 30, records[0].begin() + 33), "200");
  }
}

TEST_F(ModuleLinkTest, LengthRuleAcceptsFiftyEightAndBlanksOnFiftyNine) {
  StartRecording();
  HidReport longest{};
  longest[1] = 0x80, longest[2] = 0xF1, longest[3] = 0x11, longest[4] = 58;
  for (int i = 5; i < 63; ++i) {
    longest[i] = static_cast<std::uint8_t>(i);
  }
  longest[63] = Iso14230Checksum(&longest[1], 62);
  EXPECT_EQ(Feed(longest), ReadOutcome::Published);
  EXPECT_EQ(link.InputReport()[62], 62);

  link.ConsumeReport();
  HidReport tooLong = longest;
  tooLong[4] = 59;
  tooLong[64] = Iso14230Checksum(&tooLong[1], 63);
  EXPECT_EQ(Feed(tooLong), ReadOutcome::TooLong);
  const HidReport blanked = link.InputReport();
  EXPECT_TRUE(std::all_of(blanked.begin(), blanked.begin() + 64, [](auto b) { return b == 0; }));
  EXPECT_FALSE(link.ReportPending());
  EXPECT_EQ(link.LastRawReport(), tooLong);  // every report reaches lastRawReport first
}

TEST_F(ModuleLinkTest, PublishedFrameHasItsTailZeroedAndThePageCodeStamped) {
  StartRecording();
  session.currentPage = 3;
  HidReport frame = EcuReply(0x11, {0x61, 0x27, 0x05});  // L = 3, checksum at byte 8
  for (int i = 9; i < 65; ++i) {
    frame[i] = 0xEE;  // leftovers behind the checksum
  }
  ASSERT_EQ(Feed(frame), ReadOutcome::Published);
  const HidReport got = link.InputReport();
  EXPECT_EQ(got[0], 3);
  EXPECT_EQ(got[8], frame[8]);
  EXPECT_TRUE(std::all_of(got.begin() + 9, got.begin() + 64, [](auto b) { return b == 0; }));
  EXPECT_EQ(got[64], 0xEE);  // byte 64 is kept as received
}

TEST_F(ModuleLinkTest, ItemRecordsSkipTheChecksumAndSwitchToTheItemListFamily) {
  StartRecording();
  session.ecuMode = ecu_mode::kFiPolled;
  HidReport v{};
  v[1] = 'V';
  v[3] = 0x12;
  v[4] = 0x34;  // not a length, and no checksum anywhere
  v[33] = 0x40;
  EXPECT_EQ(Feed(v), ReadOutcome::Published);
  EXPECT_EQ(session.ecuMode, ecu_mode::kFiItemList);
  EXPECT_EQ(link.InputReport()[33], 0x40);

  link.ConsumeReport();
  v[4] = 3;  // a small value where a frame would have its length
  EXPECT_EQ(Feed(v), ReadOutcome::Published);
  EXPECT_EQ(link.InputReport()[33], 0x40);  // the item numbers survive
}

TEST_F(ModuleLinkTest, RejectedReportsReachOnlyLastRawReport) {
  StartRecording();
  const auto before = fs::file_size(folder / "Vozurevi_Temp.KDT");
  HidReport bad = EcuReply(0x11, {0x61, 0x09, 0x10});
  bad[8] ^= 0x01;
  EXPECT_EQ(Feed(bad), ReadOutcome::BadChecksum);
  EXPECT_EQ(Feed(TextReply("Connect Error")), ReadOutcome::TooLong);  // byte 4 is a letter
  EXPECT_EQ(Feed(TextReply("ID200")), ReadOutcome::BadChecksum);
  EXPECT_TRUE(link.LastRawHolds("ID200"));

  const HidReport good = EcuReply(0x11, {0x61, 0x09, 0x20});
  ASSERT_EQ(Feed(good), ReadOutcome::Published);
  const auto count = link.RecordCount();
  const HidReport published = link.InputReport();
  const HidReport another = EcuReply(0x11, {0x61, 0x09, 0x30});
  EXPECT_EQ(Feed(another), ReadOutcome::Dropped);  // the page has not taken the last one yet
  EXPECT_EQ(link.LastRawReport(), another);
  EXPECT_EQ(link.InputReport(), published);
  EXPECT_EQ(link.RecordCount(), count);
  EXPECT_EQ(fs::file_size(folder / "Vozurevi_Temp.KDT"), before + kReportSize);
}

TEST_F(ModuleLinkTest, ARecordingThatCannotBeCreatedStillPublishes) {
  link.SetTempRecordingPath(folder / "missing" / "Vozurevi_Temp.KDT");
  EXPECT_EQ(Feed(EcuReply(0x11, {0x50})), ReadOutcome::Published);
  EXPECT_FALSE(link.TempFileOpen());
  EXPECT_TRUE(link.RecordingStarted());
  link.ConsumeReport();
  EXPECT_EQ(Feed(EcuReply(0x11, {0x61, 0x09, 0x01})), ReadOutcome::Published);
  EXPECT_EQ(link.RecordCount(), 2u);
}

TEST_F(ModuleLinkTest, ARecordingThatCannotBeCreatedIsLoggedOnce) {
  const fs::path logFile = folder / "tesmar.log";
  Logger logger(logFile);
  ModuleLink logged{bus, ui, session, clock, &logger};
  ASSERT_TRUE(logged.OpenModule(kModuleVendorId, kModuleProductId));
  const fs::path recording = folder / "missing" / "Vozurevi_Temp.KDT";
  logged.SetTempRecordingPath(recording);
  for (std::uint8_t i = 0; i < 3; ++i) {
    bus.QueueInput(EcuReply(0x11, {0x61, 0x09, i}));
    EXPECT_EQ(logged.ReadOne(0), ReadOutcome::Published);
    logged.ConsumeReport();
  }
  std::ifstream in(logFile);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto first = log.find("warning cannot create the recording " + recording.string());
  ASSERT_NE(first, std::string::npos) << log;
  // Once, and nothing more about the recording after it.
  EXPECT_EQ(log.find("recording", log.find('\n', first)), std::string::npos) << log;
}

// A full disk ends the recording and the log says why; the reports go on being published, and the
// file keeps whole records only.
TEST_F(ModuleLinkTest, ARecordingThatCannotBeWrittenEndsAndIsLogged) {
  const fs::path logFile = folder / "tesmar.log";
  Logger logger(logFile);
  ModuleLink logged{bus, ui, session, clock, &logger};
  ASSERT_TRUE(logged.OpenModule(kModuleVendorId, kModuleProductId));
  const fs::path recording = folder / "full.KDT";
  logged.SetTempRecordingPath(recording);
  constexpr int kRecordsThatFit = 20;

  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = kRecordsThatFit * kReportSize;
  ::setrlimit(RLIMIT_FSIZE, &small);
  int published = 0;
  for (int i = 0; i < kRecordsThatFit + 5; ++i) {
    bus.QueueInput(EcuReply(0x11, {0x61, 0x09, static_cast<std::uint8_t>(i)}));
    published += logged.ReadOne(0) == ReadOutcome::Published ? 1 : 0;
    logged.ConsumeReport();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(published, kRecordsThatFit + 5);
  EXPECT_FALSE(logged.TempFileOpen());
  EXPECT_EQ(fs::file_size(recording), kRecordsThatFit * kReportSize);
  std::ifstream in(logFile);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("error recording stopped: cannot write " + recording.string()),
            std::string::npos)
      << log;
}

// A new connection discards the unsaved recording while the reader goes on: the next published
// report starts a new recording with its header, and the count starts again.
TEST_F(ModuleLinkTest, ADiscardedRecordingStartsAgainWithItsHeader) {
  StartRecording();
  link.DiscardRecording();
  EXPECT_FALSE(link.RecordingStarted());
  EXPECT_FALSE(link.TempFileOpen());
  EXPECT_EQ(link.RecordCount(), 0u);

  ASSERT_EQ(Feed(EcuReply(0x11, {0x50})), ReadOutcome::Published);
  link.ConsumeReport();
  const HidReport frame = EcuReply(0x11, {0x61, 0x09, 0x02});
  ASSERT_EQ(Feed(frame), ReadOutcome::Published);
  EXPECT_TRUE(link.TempFileOpen());
  EXPECT_EQ(link.RecordCount(), 2u);
  const auto records = ReadRecords(folder / "Vozurevi_Temp.KDT");
  ASSERT_EQ(records.size(), 3u);  // header, the empty record, the frame
  EXPECT_EQ(records[0][30], '2');
  EXPECT_EQ(records[2], frame);
}

// Closed at the end of a session: the next published report starts a new recording with its
// header, and the reports counted so far stay counted (the session may still be saved).
TEST_F(ModuleLinkTest, AClosedRecordingStartsAgainWithItsHeaderAndKeepsTheCount) {
  const auto openFiles = [] {
    const fs::directory_iterator fds("/proc/self/fd");
    return std::distance(fs::begin(fds), fs::end(fds));
  };
  const auto filesBefore = openFiles();
  StartRecording();
  ASSERT_EQ(openFiles(), filesBefore + 1);
  link.CloseTempRecording();
  EXPECT_EQ(openFiles(), filesBefore);  // the file is let go
  EXPECT_FALSE(link.RecordingStarted());
  EXPECT_FALSE(link.TempFileOpen());
  EXPECT_EQ(link.RecordCount(), 1u);

  ASSERT_EQ(Feed(EcuReply(0x11, {0x61, 0x09, 0x02})), ReadOutcome::Published);
  EXPECT_TRUE(link.TempFileOpen());
  EXPECT_EQ(link.InputReport()[5], 0);  // given way to the header
  EXPECT_EQ(link.RecordCount(), 2u);
  const auto records = ReadRecords(folder / "Vozurevi_Temp.KDT");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0][30], '2');
}

// A session's reset blanks what the pages read; byte 64 is not part of it.
TEST_F(ModuleLinkTest, ClearingTheInputReportBlanksBytesZeroToSixtyThree) {
  HidReport full{};
  full.fill(0x11);
  link.SetInputReport(full);
  link.ClearInputReport();
  HidReport cleared{};
  cleared[64] = 0x11;
  EXPECT_EQ(link.InputReport(), cleared);
}

TEST_F(ModuleLinkTest, SendReportWritesTheOutputBufferAndReportsFailure) {
  link.outputReport[1] = 'S';
  EXPECT_TRUE(link.SendReport());
  EXPECT_EQ(link.LastIoResult(), 1);
  ASSERT_EQ(bus.writes.size(), 1u);
  EXPECT_EQ(bus.writes[0][1], 'S');
  bus.writeFails = true;
  EXPECT_FALSE(link.SendReport());
  EXPECT_EQ(link.LastIoResult(), 0);
}

TEST_F(ModuleLinkTest, WithoutTheModuleNothingIsWrittenOrRead) {
  link.CloseModule();
  bus.QueueInput(EcuReply(0x11, {0x50}));
  EXPECT_FALSE(link.SendReport());
  EXPECT_EQ(link.LastIoResult(), 0);
  EXPECT_TRUE(bus.writes.empty());
  EXPECT_EQ(link.ReadOne(0), ReadOutcome::ReadFailed);
  EXPECT_TRUE(link.ReadFailed());
  EXPECT_FALSE(link.ReportPending());
}

// On a virtual clock the reader runs inline: each pump reads everything delivered so far, and
// nothing once the reader is stopped. A new start forgets that an earlier module was lost.
TEST_F(ModuleLinkTest, TheInlineReaderPumpsWhatArrivedUntilStopped) {
  link.UseInlineReader();
  link.BeginRecordingForTest();
  link.PumpReader();  // not started: reads nothing
  bus.QueueInput(EcuReply(0x11, {0x61, 0x09, 0x01}));
  link.PumpReader();
  EXPECT_FALSE(link.ReportPending());

  link.StartReader();
  EXPECT_TRUE(link.ReaderRunning());
  EXPECT_FALSE(link.ReaderExited());
  const HidReport last = EcuReply(0x11, {0x61, 0x09, 0x03});
  bus.QueueInput(EcuReply(0x11, {0x61, 0x09, 0x02}));
  bus.QueueInput(last);
  link.PumpReader();
  EXPECT_EQ(link.InputReport()[7], 0x01);  // the first, published; the others dropped
  EXPECT_EQ(link.LastRawReport(), last);
  link.PumpReader();  // nothing new: still running
  EXPECT_TRUE(link.ReaderRunning());

  bus.readFails = true;
  link.PumpReader();
  EXPECT_TRUE(link.ReadFailed());
  EXPECT_TRUE(link.ReaderRunning());  // retried on the next pump
  bus.readFails = false;
  link.StartReader();
  EXPECT_FALSE(link.ReadFailed());

  link.StopReader();
  EXPECT_FALSE(link.ReaderRunning());
  EXPECT_TRUE(link.ReaderExited());
  link.ConsumeReport();
  bus.QueueInput(EcuReply(0x11, {0x61, 0x09, 0x04}));
  link.PumpReader();
  EXPECT_FALSE(link.ReportPending());
  EXPECT_EQ(link.LastRawReport(), last);
  EXPECT_FALSE(link.ReaderRunning());
  EXPECT_TRUE(link.ReaderExited());
}

TEST_F(ModuleLinkTest, AFailedReadPublishesNothing) {
  bus.readFails = true;
  EXPECT_EQ(link.ReadOne(0), ReadOutcome::ReadFailed);
  EXPECT_EQ(link.LastIoResult(), 0);
  EXPECT_FALSE(link.ReportPending());
}

// Real time that counts the reader's pauses.
class CountingClock : public Clock {
 public:
  std::int64_t NowMs() const override { return real_.NowMs(); }
  void SleepMs(int ms) override {
    ++sleeps;
    real_.SleepMs(ms);
  }
  std::atomic<int> sleeps{0};

 private:
  SteadyClock real_;
};

// The reader on its own thread, as in the program.
struct ReaderThreadTest : ::testing::Test {
  ScriptedHidBackend bus;
  ScriptedUi ui;
  SessionState session;
  SteadyClock clock;
  ModuleLink link{bus, ui, session, clock};

  void SetUp() override {
    bus.AddInterface(0, kModuleVendorId, kModuleProductId);
    ASSERT_TRUE(link.OpenModule(kModuleVendorId, kModuleProductId));
  }
};

TEST_F(ReaderThreadTest, StopsWhileItsReadIsBlocked) {
  link.StartReader();
  EXPECT_FALSE(link.ReaderExited());
  link.StopReader();  // nothing ever arrives: the read is waiting
  EXPECT_TRUE(link.ReaderExited());
  EXPECT_FALSE(link.ReaderRunning());
}

TEST_F(ReaderThreadTest, ALinkDestroyedWhileItsReaderRunsStopsTheReader) {
  auto other = std::make_unique<ModuleLink>(bus, ui, session, clock);
  ASSERT_TRUE(other->OpenModule(kModuleVendorId, kModuleProductId));
  other->StartReader();
  other.reset();  // a thread left running would end the program here

  // Nobody reads in its place: the next report is still there for the link that is left.
  bus.QueueInput(EcuReply(0x11, {0x50}));
  EXPECT_EQ(link.ReadOne(0), ReadOutcome::Published);
}

// A lost module fails every read at once: the reader pauses between the retries rather than
// spin, and only then, or the pause would slow down a module that delivers.
TEST(ReaderPause, OnlyFailedReadsPauseTheReader) {
  ScriptedHidBackend bus;
  ScriptedUi ui;
  SessionState session;
  CountingClock clock;
  ModuleLink link{bus, ui, session, clock};
  bus.AddInterface(0, kModuleVendorId, kModuleProductId);
  ASSERT_TRUE(link.OpenModule(kModuleVendorId, kModuleProductId));
  link.BeginRecordingForTest();

  link.StartReader();
  HidReport last{};
  for (std::uint8_t i = 0; i < 20; ++i) {  // one published, the rest dropped
    last = EcuReply(0x11, {0x61, 0x09, i});
    bus.QueueInput(last);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (link.LastRawReport() != last && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  link.StopReader();
  EXPECT_EQ(link.LastRawReport(), last);
  EXPECT_EQ(clock.sleeps, 0);

  bus.readFails = true;
  link.StartReader();
  while (clock.sleeps < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  link.StopReader();
  EXPECT_TRUE(link.ReadFailed());
  EXPECT_GE(clock.sleeps, 3);
}

TEST_F(ReaderThreadTest, HandsReportsOverToTheGuiThreadOneAtATime) {
  link.BeginRecordingForTest();  // no header record: every published report is a frame
  link.StartReader();
  std::atomic<bool> done{false};
  std::atomic<int> sent{0};
  std::thread module([&] {
    for (int i = 0; !done; ++i) {
      bus.QueueInput(EcuReply(0x11, {0x61, 0x09, static_cast<std::uint8_t>(i)}));
      ++sent;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  int consumed = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (link.RecordCount() < 50 && std::chrono::steady_clock::now() < deadline) {
    if (link.ReportPending()) {
      const HidReport r = link.InputReport();
      EXPECT_EQ(r[5], 0x61);  // never a half-copied or blank report
      link.ConsumeReport();
      ++consumed;
    }
    std::this_thread::yield();
  }
  done = true;
  module.join();
  link.StopReader();
  EXPECT_GE(consumed, 49);
  EXPECT_LE(link.RecordCount(), static_cast<std::uint32_t>(sent.load()));
}

}  // namespace
