/*
 * Tests the ABS trouble-code page. First they check the free functions that turn two code bytes
 * into a number and its shown text. Then they check the page itself, fed through a ModuleLink
 * whose pending input report the test sets, with each Deliver followed by one page Tick. The page
 * takes a report only while the session is an ABS session on the ABS page. It splits codes into
 * current and stored lists by status bit 0x40, keeps reply order, and bumps a revision only when
 * the reply differs. A language change refills the rows on the next tick.
 */
#include "ecu/abs_page.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "base/virtual_clock.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

// Source address that every reply in this file is built with through EcuReply.
constexpr std::uint8_t kAbsEcu = 0x28;

using Codes = std::vector<ShownTroubleCode>;

// A codes-by-status reply; each code is its high byte, low byte and status.
HidReport CodesReply(std::initializer_list<std::uint8_t> codeBytes) {
  // The second byte is the code count, one per three given bytes: {0x50, 0x13, 0x40} gives a count
  // of 1 and an empty list gives 0.
  std::vector<std::uint8_t> data{0x58, static_cast<std::uint8_t>(codeBytes.size() / 3)};
  data.insert(data.end(), codeBytes);
  return EcuReply(kAbsEcu, data);
}

TEST(AbsTroubleCodes, EveryNibbleIsADigitAndFiveDigitsGoWithoutP) {
  struct Case {
    std::uint8_t hi;
    std::uint8_t lo;
    int number;
    const char* code;
  };
  const Case cases[] = {
      {0x50, 0x42, 5042, "P5042"},  {0x16, 0x13, 1613, "P1613"},  {0x00, 0x05, 5, "P0005"},
      {0x00, 0x00, 0, "P0000"},     {0x00, 0x10, 10, "P0010"},    {0x00, 0x99, 99, "P0099"},
      {0x01, 0x00, 100, "P0100"},   {0x09, 0x99, 999, "P0999"},   {0x10, 0x00, 1000, "P1000"},
      {0x99, 0x99, 9999, "P9999"},  {0xA0, 0x00, 10000, "10000"}, {0xFF, 0xFF, 16665, "16665"},
      {0x9A, 0x00, 10000, "10000"},  // the hundreds' nibble carries into the thousands
      {0xC0, 0x13, 12013, "12013"},  // bits 6..7 count here, unlike on the engine ECU
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.hi} << " " << int{c.lo});
    // Each nibble counts as a decimal digit, even past 9: 0xFF 0xFF gives 15·1000 + 15·100 + 15·10
    // + 15 = 16665, and 0xC0 0x13 gives 12000 + 0 + 10 + 3 = 12013.
    EXPECT_EQ(AbsTroubleCodeNumber(c.hi, c.lo), c.number);
    // Numbers up to 9999 get a "P" and four digits with leading zeros, so 5 becomes "P0005".
    // Five-digit numbers are shown bare.
    EXPECT_EQ(AbsTroubleCodeText(c.number), c.code);
  }
}

// The page with what it reads around it; the test plays the reader and the session controller.
class AbsPageTest : public testing::Test {
 protected:
  // English texts and one tick before any test runs, so the captions and columns are already
  // filled while no session is connected.
  void SetUp() override {
    texts.ApplyLanguage(LanguageId::English, UserSettings{});
    page.Tick();
  }

  // Sets the three session fields the page checks; a wrong mode or page makes it leave reports
  // alone, as the last test shows.
  void Connect() {
    session.ecuConnected = true;
    session.ecuMode = ecu_mode::kAbs;
    session.currentPage = page::kAbs;
  }

  // The report bytes are set before the pending flag, so the tick that follows sees the new reply
  // and not the previous one.
  void Deliver(const HidReport& report) {
    link.SetInputReport(report);
    link.MarkReportPending();
    page.Tick();
  }

  const AbsDisplay& Shown() const { return page.Display(); }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  // Members are built in declaration order, so link and page each come after the objects they are
  // given.
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  AbsPage page{session, link, texts};
};

TEST_F(AbsPageTest, LabelsBothListsWithTheSameColumns) {
  EXPECT_EQ(Shown().currentCaption, "Current Error(s):");
  EXPECT_EQ(Shown().storedCaption, "Stored Error(s):");
  const std::vector<ListColumn> columns = {{"Error No.:", 60},
                                           {"Detected failure condition:", 800}};
  EXPECT_EQ(Shown().columns, columns);
  EXPECT_TRUE(Shown().currentErrors.empty());
  EXPECT_TRUE(Shown().storedErrors.empty());
}

TEST_F(AbsPageTest, SortsEachCodeByItsCurrentBit) {
  struct Case {
    const char* name;
    std::uint8_t status;
    bool current;
  };
  const Case cases[] = {
      {"current", 0x40, true},       {"stored", 0x00, false},       {"all bits", 0xFF, true},
      {"all but 0x40", 0xBF, false}, {"0x40 and 0x01", 0x41, true}, {"0x80", 0x80, false},
  };
  Connect();
  const ShownTroubleCode p5013{"P5013", "Rear Inlet Valve Trouble (Open, Shortage)"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One code, 0x50 0x13, with only the status varying: 0xBF lacks 0x40 and is stored, 0x41 has
    // it and is current, whatever the other bits.
    Deliver(CodesReply({0x50, 0x13, c.status}));
    EXPECT_EQ(Shown().currentErrors, c.current ? Codes{p5013} : Codes{});
    EXPECT_EQ(Shown().storedErrors, c.current ? Codes{} : Codes{p5013});
    // The report is consumed in every case, whichever list the code lands in.
    EXPECT_FALSE(link.ReportPending());
  }
}

TEST_F(AbsPageTest, KeepsReplyOrderWithinEachList) {
  Connect();
  // The statuses run 0x00, 0x40, 0x00, 0x40, 0x00, so the second and fourth codes are current and
  // the other three stored, each list in reply order.
  Deliver(CodesReply(
      {0x50, 0x43, 0x00, 0x16, 0x13, 0x40, 0x00, 0x05, 0x00, 0x50, 0x93, 0x40, 0xFF, 0xFF, 0x00}));
  const Codes current = {{"P1613", "[Test DTC] Rear inlet valve trouble (open, shortage)"},
                         {"P5093", "Over Speed"}};
  const Codes stored = {{"P5043", "Front Wheel Speed Sensor Wiring Abnormal (Open, Shortage)  "},
                        {"P0005", ""},   // no text for it
                        {"16665", ""}};  // past the description table
  // Descriptions are compared exactly, trailing spaces included.
  EXPECT_EQ(Shown().currentErrors, current);
  EXPECT_EQ(Shown().storedErrors, stored);
}

TEST_F(AbsPageTest, RebuildsOnlyWhenTheReplyChangesAnywhere) {
  Connect();
  std::vector<std::uint8_t> codes;
  // Twelve codes, 0x5011 to 0x501C, all stored.
  for (std::uint8_t k = 0; k < 12; ++k) {
    codes.insert(codes.end(), {0x50, static_cast<std::uint8_t>(0x11 + k), 0x00});
  }
  auto reply = [&codes] {
    std::vector<std::uint8_t> data{0x58, static_cast<std::uint8_t>(codes.size() / 3)};
    data.insert(data.end(), codes.begin(), codes.end());
    return EcuReply(kAbsEcu, data);
  };
  Deliver(reply());
  ASSERT_EQ(Shown().storedErrors.size(), 12u);
  const std::uint32_t revision = Shown().revision;
  // An identical reply leaves the revision where it was.
  Deliver(reply());
  EXPECT_EQ(Shown().revision, revision);

  // The last code's status sits at byte 42, far past the reply's first 30 bytes.
  codes.back() = 0x40;
  Deliver(reply());
  // A change near the end of a long reply still counts as a change.
  EXPECT_NE(Shown().revision, revision);
  ASSERT_EQ(Shown().currentErrors.size(), 1u);
  EXPECT_EQ(Shown().currentErrors[0].code, "P5022");
  EXPECT_EQ(Shown().storedErrors.size(), 11u);
}

TEST_F(AbsPageTest, AReplyWithoutCodesEmptiesBothLists) {
  Connect();
  Deliver(CodesReply({0x50, 0x13, 0x40, 0x50, 0x43, 0x00}));
  // A count of zero empties both lists rather than keeping the previous rows.
  Deliver(CodesReply({}));
  EXPECT_TRUE(Shown().currentErrors.empty());
  EXPECT_TRUE(Shown().storedErrors.empty());
}

TEST_F(AbsPageTest, ALanguageChangeRefillsFromTheNextReplyEvenAnUnchangedOne) {
  Connect();
  const HidReport reply = CodesReply({0x50, 0x13, 0x40, 0x50, 0x43, 0x00});
  Deliver(reply);
  texts.ApplyLanguage(LanguageId::German, UserSettings{});
  // The reply in hand is the one already shown; the rows still come in the new language.
  page.Tick();
  EXPECT_EQ(Shown().currentCaption, "Aktuelle Fehler:");
  EXPECT_EQ(Shown().columns[0].caption, "Fehler-Nr.:");
  EXPECT_EQ(Shown().currentErrors,
            (Codes{{"P5013", "Störung Einlassventil hinten (Unterbrechung, Kurzschluss)"}}));
  ASSERT_EQ(Shown().storedErrors.size(), 1u);
  EXPECT_EQ(Shown().storedErrors[0].code, "P5043");
  const std::uint32_t revision = Shown().revision;
  Deliver(reply);
  // Once the rows are in German, the same reply brings no further rebuild.
  EXPECT_EQ(Shown().revision, revision);
}

TEST_F(AbsPageTest, ALanguageChangeAwayFromTheSessionWaitsForTheNextReply) {
  Connect();
  Deliver(CodesReply({0x50, 0x13, 0x40}));
  // Without an ABS session the tick after the language change shows no rows.
  session.ecuMode = ecu_mode::kNone;
  texts.ApplyLanguage(LanguageId::German, UserSettings{});
  page.Tick();
  EXPECT_TRUE(Shown().currentErrors.empty());
  Connect();
  // The German rows come only with a fresh reply after reconnecting.
  Deliver(CodesReply({0x50, 0x13, 0x40}));
  EXPECT_EQ(Shown().currentErrors,
            (Codes{{"P5013", "Störung Einlassventil hinten (Unterbrechung, Kurzschluss)"}}));
}

TEST_F(AbsPageTest, LeavesReportsAloneThatAreNotItsToTake) {
  struct Case {
    const char* name;
    std::uint16_t mode;
    std::uint16_t page;
    HidReport report;
    bool consumed;
  };
  const HidReport codes = CodesReply({0x50, 0x13, 0x40});
  // Session fields carry over from case to case, and no case ever shows a code. Reports for
  // another mode or page stay pending, while a reply of the wrong kind, a refusal, or a length
  // byte of 61 is taken and shows nothing.
  const Case cases[] = {
      {"an engine session", ecu_mode::kFiPolled, page::kAbs, codes, false},
      {"no session", ecu_mode::kNone, page::kAbs, codes, false},
      {"another page shown", ecu_mode::kAbs, page::kFreezeFrames, codes, false},
      {"another reply", ecu_mode::kAbs, page::kAbs, EcuReply(kAbsEcu, {0x5A, 0x80, 1, 2}), true},
      {"a refusal", ecu_mode::kAbs, page::kAbs, EcuReply(kAbsEcu, {0x7F, 0x18, 0x11}), true},
      {"a length past the report", ecu_mode::kAbs, page::kAbs,
       [] {
         HidReport r = CodesReply({0x50, 0x13, 0x40});
         r[4] = 61;
         return r;
       }(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.ecuMode = c.mode;
    session.currentPage = c.page;
    Deliver(c.report);
    EXPECT_TRUE(Shown().currentErrors.empty());
    // A report left pending is overwritten by the next case's Deliver.
    EXPECT_EQ(link.ReportPending(), !c.consumed);
  }
}

}  // namespace
