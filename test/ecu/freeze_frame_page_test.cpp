/*
 * Tests FreezeFramePage, which works on the FI polled session's freeze-frame list. It shows the
 * current trouble codes from 0x53 replies, plus the stored code and nine scaled values of each
 * freeze frame from 0x52 replies. It also steps its frame/PID request through the frames that hold
 * an error. The fixture plays the session controller: the next request sits in
 * session.freezeFrameNumber and freezeRecordId with requestPending set, and TakeRequest clears the
 * flag. Values are scaled by profile code through FreezeFrameValueText. Besides the display, the
 * page fills page.Report(); DecodeQuiet fills only that report, and replay shows recorded replies
 * without asking for anything.
 */
#include "ecu/freeze_frame_page.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "base/virtual_clock.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

using Request = std::pair<std::uint16_t, std::uint16_t>;  // frame, PID

// One dash cell for each of the nine value columns.
const FreezeValues kDashes = {"---", "---", "---", "---", "---", "---", "---", "---", "---"};

HidReport Codes(std::initializer_list<std::uint8_t> codeBytes) {
  // The count byte is the number of two-byte codes, so {0x01, 0x15} gives {0x53, 1, 0x01, 0x15};
  // an odd trailing byte would be left out of the count.
  std::vector<std::uint8_t> data{0x53, static_cast<std::uint8_t>(codeBytes.size() / 2)};
  data.insert(data.end(), codeBytes);
  return EcuReply(0x11, data);
}
HidReport FrameCode(std::uint8_t frame, std::uint8_t hi, std::uint8_t lo) {
  // A 0x52 reply whose record byte is kFreezeCodeRecord carries the stored code of `frame` in
  // hi/lo; Value has the same shape with a PID there.
  return EcuReply(0x11, {0x52, frame, hi, lo, 0x01, kFreezeCodeRecord});
}
HidReport Value(std::uint8_t frame, std::uint8_t pid, std::uint8_t hi, std::uint8_t lo) {
  return EcuReply(0x11, {0x52, frame, hi, lo, 0x01, pid});
}
// A report with the given bytes from byte 1 on, whatever they claim.
HidReport RawReport(std::initializer_list<std::uint8_t> bytes) {
  // Byte 0 stays 0. Skipping EcuReply lets the length byte claim more than the report holds.
  HidReport report{};
  std::size_t i = 1;
  for (const std::uint8_t byte : bytes) {
    report[i++] = byte;
  }
  return report;
}

// The page with everything it reads around it; the test plays the reader (input reports) and the
// session controller (the page's polling list, taking the slot-24 requests).
class FreezePage : public testing::Test {
 protected:
  void SetUp() override {
    texts.ApplyLanguage(LanguageId::English, UserSettings{});
    page.Tick();
  }

  // The controller lists the page: frame 1, PID 4 first.
  void Connect(const std::string& profileCode = "20001") {
    // Set before the tick, since the scaling of values depends on the profile code.
    profile.profileCode = profileCode;
    session.ecuConnected = true;
    session.ecuMode = ecu_mode::kFiPolled;
    session.currentPage = page::kFreezeFrames;
    session.listedPage = PollingList::kFreezeFrames;
    session.freezeFrameNumber = 1;
    session.freezeRecordId = kFirstFreezePid;
    session.requestPending = true;
    page.Tick();
    // Takes the list's own request, so later calls see only the page's.
    TakeRequest();
  }

  // What the controller would store in slot 24 next; {0, 0} when nothing was asked for.
  Request TakeRequest() {
    if (!session.requestPending) {
      // {0, 0} means nothing was asked; frames start at 1.
      return {0, 0};
    }
    session.requestPending = false;
    return {session.freezeFrameNumber, session.freezeRecordId};
  }

  void Deliver(const HidReport& report) {
    link.SetInputReport(report);
    link.MarkReportPending();
    page.Tick();
  }

  // Answers the request in force with the value bytes and returns the next request.
  Request Answer(std::uint8_t hi = 0, std::uint8_t lo = 0) {
    // Echoes the page's own frame and PID, so the value always answers the request in force.
    Deliver(Value(static_cast<std::uint8_t>(page.RequestedFrame()),
                  static_cast<std::uint8_t>(page.RequestedPid()), hi, lo));
    return TakeRequest();
  }

  const FreezeFrameDisplay& Shown() const { return page.Display(); }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  EcuProfile profile;
  bool replaying = false;
  FreezeFramePage page{session, link, texts, profile, [this] { return replaying; }};
};

TEST_F(FreezePage, LabelsItsFiveListsAndStartsEveryCellAtDashes) {
  const FreezeFrameDisplay& shown = Shown();
  const std::array<std::string, kFreezeCaptionCount> captions = {
      "Current Error(s):", "Stored Error(s):", "First Error:", "Second Error:", "Third Error:"};
  EXPECT_EQ(shown.captions, captions);
  // Report() carries its own copy of the captions, checked equal to the display's.
  EXPECT_EQ(page.Report().captions, captions);  // copied for the report
  const std::vector<ListColumn> current = {{"Error No.:", 60},
                                           {"Detected failure condition:", 890}};
  const std::vector<ListColumn> stored = {{"Error No.:", 60}, {"Detected failure condition:", 320}};
  EXPECT_EQ(shown.currentColumns, current);
  EXPECT_EQ(shown.storedColumns, stored);
  const std::vector<ListColumn> frame = {{"TPS(°):", 50},  {"IAP(mmHg):", 70}, {"ET(°C):", 60},
                                         {"IAT(°C):", 60}, {"AP(mmHg):", 70},  {"ES(rpm):", 60},
                                         {"BV(V):", 60},   {"GP:", 40},        {"VSS(km/h):", 70}};
  EXPECT_EQ(shown.frameColumns, frame);
  EXPECT_TRUE(shown.currentErrors.empty());
  for (std::size_t f = 0; f < kFreezeFrameCount; ++f) {
    EXPECT_EQ(shown.storedErrors[f], ShownTroubleCode{});
    EXPECT_EQ(shown.frameValues[f], kDashes);
    EXPECT_EQ(page.Report().frames[f].values, kDashes);
  }
}

TEST_F(FreezePage, CurrentCodesReplyFillsTheListInReplyOrder) {
  struct Case {
    const char* name;
    HidReport reply;
    std::vector<ShownTroubleCode> rows;
    std::uint16_t count;
  };
  // Each code's pair of bytes is shown as P plus four hex digits, with its text where one exists.
  const ShownTroubleCode p0115{"P0115",
                               "Water temperature sensor malfunction, wiring open or short"};
  const ShownTroubleCode p1530{"P1530", "VVT malfunction"};
  const ShownTroubleCode p0007{"P0007", ""};
  // 0x41 0x15 shows as P0115 because bits 6..7 of the high byte are dropped. dtcCount takes the
  // count byte even where the message carries fewer codes.
  const Case cases[] = {
      {"two codes", Codes({0x15, 0x30, 0x01, 0x15}), {p1530, p0115}, 2},
      {"a code without a text", Codes({0x00, 0x07}), {p0007}, 1},
      {"high bits ignored", Codes({0x41, 0x15}), {p0115}, 1},
      {"no codes (L = 2) empties the list", Codes({}), {}, 0},
      // The count byte says three, the message carries one: the list shows what came.
      {"count beyond the message", EcuReply(0x11, {0x53, 3, 0x01, 0x15}), {p0115}, 3},
      // An odd byte after the last pair is no code.
      {"odd length", EcuReply(0x11, {0x53, 1, 0x01, 0x15, 0x77}), {p0115}, 1},
  };
  Connect();
  // Three codes first, so the empty reply visibly clears the list.
  Deliver(Codes({0x01, 0x00, 0x01, 0x01, 0x01, 0x02}));  // something to replace
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deliver(c.reply);
    EXPECT_EQ(Shown().currentErrors, c.rows);
    EXPECT_EQ(page.Report().currentCodes, c.rows);
    EXPECT_EQ(session.dtcCount, c.count);
    EXPECT_FALSE(link.ReportPending());
  }
}

TEST_F(FreezePage, FreezeFrameValuesScaleByProfile) {
  struct Case {
    const char* profile;
    std::uint8_t pid;
    std::uint8_t hi;
    std::uint8_t lo;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"20001", 4, 0x10, 0x00, "20"},      // 4096 x 0.004883 = 20.000768
      {"20001", 5, 0x03, 0x00, "712"},     // 768 x 0.927734 = 712.5
      {"20001", 6, 0x00, 0x5A, "50"},      // 90 - 40
      {"20001", 7, 0x00, 0x10, "-24"},     // 16 - 40
      {"20001", 8, 0x03, 0x2A, "751"},     // 810 x 0.927734 = 751.46: truncated
      {"20001", 8, 0x00, 0x01, "0"},       // 0.93 toward zero
      {"20001", 9, 0x0C, 0x80, "1250"},    // 3200 x 0.390625
      {"20001", 10, 0x02, 0xAB, "12.51"},  // 683 x 0.018311 = 12.506...: 4 digits
      {"20001", 10, 0x00, 0x00, "0"},
      {"20001", 10, 0xFF, 0xFF, "1200"},  // 1200.01...
      {"20001", 11, 0x07, 0x03, "3"},     // the low byte
      {"20001", 12, 0x00, 0x64, "100"},
      {"20002", 4, 0x01, 0x00, "31"},   // 256 x 0.1220703 = 31.25
      {"20002", 5, 0xC3, 0x50, "724"},  // 50000 x 0.01449585 = 724.79
      {"20002", 6, 0x50, 0x99, "20"},   // 80 x 0.625 - 30; the low byte unused
      {"20002", 7, 0x14, 0x00, "-17"},  // 12.5 - 30 = -17.5, toward zero
      {"20002", 8, 0xC3, 0x50, "724"},
      {"20002", 9, 0x0C, 0x80, "1250"},
      {"20002", 10, 0xA0, 0x12, "12.5"},       // 160 x 0.078125
      {"20002", 10, 0x9F, 0x00, "12.42"},      // 12.421875
      {"20002", 11, 0x03, 0x07, "3"},          // the high byte
      {"20002", 12, 0x00, 0x65, "50"},         // 101 x 0.5
      {"20005", 6, 0x00, 0x5A, std::nullopt},  // no scalings: the cell keeps "---"
      {"", 9, 0x0C, 0x80, std::nullopt},
      {"20001", 3, 0x00, 0x01, std::nullopt},  // no freeze-frame PID
      {"20001", 13, 0x00, 0x01, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.profile << " PID " << int{c.pid});
    // nullopt for a profile without scalings, the unknown code "" or a PID outside 4..12; the page
    // then keeps "---" in that cell.
    EXPECT_EQ(FreezeFrameValueText(c.profile, c.pid, c.hi, c.lo), c.text);
  }
}

TEST_F(FreezePage, ValuesGoIntoTheFrameOfTheirErrorAndTheNextOneIsAskedFor) {
  Connect();
  Deliver(FrameCode(1, 0x01, 0x15));
  Deliver(FrameCode(2, 0x15, 0x30));
  // Two frames with non-zero codes make MaxFrame 2.
  EXPECT_EQ(page.MaxFrame(), 2);
  EXPECT_EQ(
      Shown().storedErrors[0],
      (ShownTroubleCode{"P0115", "Water temperature sensor malfunction, wiring open or short"}));
  EXPECT_EQ(Shown().storedErrors[1], (ShownTroubleCode{"P1530", "VVT malfunction"}));
  EXPECT_EQ(Shown().storedErrors[2], ShownTroubleCode{});
  // The report caption joins code and text with ", "; an empty frame has an empty caption.
  EXPECT_EQ(page.Report().frames[1].caption, "P1530, VVT malfunction");
  EXPECT_EQ(page.Report().frames[2].caption, "");

  // Each answer fills its cell and the request moves on one PID: 4 to 5, 5 to 6, 6 to 7.
  EXPECT_EQ(Answer(0x10, 0x00), Request(1, 5));
  EXPECT_EQ(Answer(0x03, 0x00), Request(1, 6));
  EXPECT_EQ(Answer(0x00, 0x5A), Request(1, 7));
  const FreezeValues started = {"20", "712", "50", "---", "---", "---", "---", "---", "---"};
  EXPECT_EQ(Shown().frameValues[0], started);
  EXPECT_EQ(page.Report().frames[0].values, started);
  EXPECT_EQ(Shown().frameValues[1], kDashes);
}

TEST_F(FreezePage, FramesCycleUpToTheHighestFrameHoldingAnError) {
  struct Case {
    int errors;  // frames 1..errors hold one
    std::vector<std::uint16_t> frames;
  };
  // After PID kLastFreezePid the next frame is asked for, wrapping to 1 past MaxFrame. With 0 or 1
  // frames held it stays on frame 1; with 2 it starts 1, 2, 1, 2; with 3 it goes 1, 2, 3, 1, 2.
  const Case cases[] = {
      {0, {1, 1, 1}},
      {1, {1, 1, 1}},
      {2, {2, 1, 2}},
      {3, {2, 3, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    Connect();
    for (int f = 1; f <= 3; ++f) {
      const bool held = f <= c.errors;
      Deliver(FrameCode(static_cast<std::uint8_t>(f), held ? 0x01 : 0x00, held ? 0x15 : 0x00));
    }
    std::uint16_t frame = 1;
    for (const std::uint16_t next : c.frames) {
      // The first frame's PID 4 was asked by Connect, so each frame's run of answers starts at PID
      // 5.
      for (std::uint16_t pid = 5; pid <= kLastFreezePid; ++pid) {
        ASSERT_EQ(Answer(), Request(frame, pid));
      }
      EXPECT_EQ(Answer(), Request(next, kFirstFreezePid));
      frame = next;
    }
    // Leaving resets MaxFrame and the request to frame 1, first PID.
    session.listedPage = PollingList::kNone;  // leave the page: the next case starts over
    page.Tick();
    EXPECT_EQ(page.MaxFrame(), 0);
    EXPECT_EQ(page.RequestedFrame(), 1);
    EXPECT_EQ(page.RequestedPid(), kFirstFreezePid);
  }
}

TEST_F(FreezePage, FrameCodesOfNoErrorOrNoFrameChangeNothingButTheirFrame) {
  Connect();
  for (std::uint8_t f = 1; f <= 3; ++f) {
    Deliver(FrameCode(f, 0x01, static_cast<std::uint8_t>(0x10 + f)));
  }
  Answer(0x10, 0x00);  // frame 1, TPS
  const FreezeFrameDisplay before = Shown();
  // Frames 0, 4 and 0xFF are not shown frames; such replies leave codes, revision and MaxFrame
  // unchanged.
  Deliver(FrameCode(0, 0x01, 0x15));  // no such frame
  Deliver(FrameCode(4, 0x01, 0x15));
  Deliver(FrameCode(0xFF, 0x01, 0x15));
  EXPECT_EQ(Shown().storedErrors, before.storedErrors);
  EXPECT_EQ(Shown().revision, before.revision);
  EXPECT_EQ(page.MaxFrame(), 3);

  // After Clear errors the ECU answers code 0: its frame empties and the cycle stops short of it.
  Deliver(FrameCode(3, 0x00, 0x00));
  EXPECT_EQ(Shown().storedErrors[2], ShownTroubleCode{});
  EXPECT_EQ(page.MaxFrame(), 2);
  Deliver(FrameCode(1, 0x40, 0x00));  // code number 0 too: bits 6..7 are no part of it
  EXPECT_EQ(Shown().storedErrors[0], ShownTroubleCode{});
  EXPECT_EQ(Shown().frameValues[0], kDashes);
  EXPECT_EQ(page.Report().frames[0].caption, "");
  EXPECT_EQ(page.Report().frames[0].values, kDashes);
  EXPECT_EQ(page.MaxFrame(), 0);
  // A value for an empty frame is taken (the cycle goes on) but not shown: it is no reading.
  EXPECT_EQ(Answer(0x00, 0x5A), Request(1, 6));
  EXPECT_EQ(Shown().frameValues[0], kDashes);
}

TEST_F(FreezePage, RepliesThatMatchNothingAreIgnored) {
  struct Case {
    const char* name;
    HidReport report;
  };
  // None of these changes the display or the request, yet each report is taken. The RawReport
  // cases claim lengths (0xFF, 61) that reach past the report's bytes.
  const Case cases[] = {
      {"value for another PID", Value(1, 9, 0x00, 0x5A)},
      {"value for another frame", Value(2, 4, 0x00, 0x5A)},
      {"live-data reply", EcuReply(0x11, {0x61, 0x04, 0x00, 0x5A})},
      {"identification", EcuReply(0x11, {0x5A, 0x9A, 0x01})},
      {"empty message", EcuReply(0x11, {})},
      {"text reply", TextReply("Power OK")},
      {"0x53 without its count", EcuReply(0x11, {0x53})},
      {"0x52 too short for a code", EcuReply(0x11, {0x52, 1, 0x01, 0x54})},
      {"0x52 of one byte", EcuReply(0x11, {0x52})},
      // L beyond the report: bytes past the end are never read.
      {"length beyond the report", RawReport({0x80, 0xF1, 0x11, 0xFF, 0x53, 0x7F})},
      {"length past the last byte", RawReport({0x80, 0xF1, 0x11, 61, 0x52, 1, 0, 0})},
      {"refusal of another service", EcuReply(0x11, {0x7F, 0x21, 0x12})},
      {"short refusal", EcuReply(0x11, {0x7F, 0x12})},
  };
  Connect();
  Deliver(Codes({0x01, 0x15}));
  Deliver(FrameCode(1, 0x01, 0x15));
  const FreezeFrameDisplay before = Shown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Deliver(c.report);
    EXPECT_EQ(Shown().revision, before.revision);
    EXPECT_EQ(Shown().currentErrors, before.currentErrors);
    EXPECT_EQ(Shown().frameValues, before.frameValues);
    // No reply here advances the request from frame 1, first PID.
    EXPECT_EQ(TakeRequest(), Request(0, 0));
    EXPECT_EQ(page.RequestedPid(), kFirstFreezePid);
    EXPECT_FALSE(link.ReportPending());  // taken all the same
  }
}

TEST_F(FreezePage, ARefusedValueIsSkippedAfterRefusalsInARow) {
  Connect();
  Deliver(FrameCode(1, 0x01, 0x15));
  // 0x31 counts as a refusal; the 0x78 reply between refusals keeps the three from being a run.
  const HidReport refusal = EcuReply(0x11, {0x7F, 0x12, 0x31});
  const HidReport pending = EcuReply(0x11, {0x7F, 0x12, 0x78});
  // The frames' codes are refused once a round each: that alone skips nothing.
  for (int i = 0; i < 3; ++i) {
    Deliver(refusal);
    Deliver(pending);
  }
  EXPECT_EQ(TakeRequest(), Request(0, 0));
  EXPECT_EQ(Answer(), Request(1, 5));  // a value starts the count again
  // Three refusals in a row after a value do not skip; the fourth moves the request to PID 6.
  for (int i = 0; i < 3; ++i) {
    Deliver(refusal);
  }
  EXPECT_EQ(TakeRequest(), Request(0, 0));
  Deliver(refusal);
  EXPECT_EQ(TakeRequest(), Request(1, 6));
  // The skipped value keeps its dashes.
  EXPECT_EQ(Shown().frameValues[0][1], "---");
  // Refusals of the request the controller has not stored yet do not count.
  session.requestPending = true;
  // With the request not yet stored, eight refusals leave it at PID 6.
  for (int i = 0; i < 8; ++i) {
    Deliver(refusal);
  }
  EXPECT_EQ(page.RequestedPid(), 6);
}

TEST_F(FreezePage, AwayFromItsListThePageLeavesTheReportAlone) {
  struct Case {
    const char* name;
    PollingList listed;
    std::uint16_t current;
  };
  // The page takes reports only when both the listed and the current page are the freeze frames;
  // otherwise the report stays pending and no request follows.
  const Case cases[] = {
      {"live list", PollingList::kLive, page::kPolledLive},
      {"list not sent yet", PollingList::kLive, page::kFreezeFrames},
      {"page left, list still held", PollingList::kFreezeFrames, page::kErrorCounters},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.ecuMode = ecu_mode::kFiPolled;
    session.listedPage = c.listed;
    session.currentPage = c.current;
    Deliver(Codes({0x01, 0x15}));
    EXPECT_TRUE(Shown().currentErrors.empty());
    EXPECT_TRUE(link.ReportPending());
    Deliver(Value(1, 4, 0x10, 0x00));
    EXPECT_EQ(TakeRequest(), Request(0, 0));
  }
}

TEST_F(FreezePage, OtherFamiliesSessionsAreNotThePages) {
  for (const std::uint16_t mode : {ecu_mode::kFiItemList, ecu_mode::kAbs}) {
    SCOPED_TRACE(mode);
    // Clears the report left pending by the previous case, so ReportPending reflects this case's
    // Deliver alone.
    link.ConsumeReport();
    Connect();
    session.ecuMode = mode;
    Deliver(Codes({0x01, 0x15}));
    EXPECT_TRUE(Shown().currentErrors.empty());
    EXPECT_TRUE(link.ReportPending());
  }
}

TEST_F(FreezePage, CodeCountsOfTheFiAndTheAbsEcuGoToTheMainWindow) {
  struct Case {
    HidReport report;
    std::uint16_t count;
  };
  // dtcCount follows 0x53 from 0x11 and 0x58 from 0x28; the crossed pairs leave the last count, 4.
  const Case cases[] = {
      {EcuReply(0x11, {0x53, 2, 0x01, 0x15, 0x01, 0x16}), 2},
      {EcuReply(0x28, {0x58, 4, 0x50, 0x42, 0x00}), 4},
      {EcuReply(0x11, {0x58, 7}), 4},              // 0x58 counts for the ABS ECU only
      {EcuReply(0x28, {0x53, 9, 0x01, 0x15}), 4},  // 0x53 for the FI ECU only
  };
  Connect();
  for (const Case& c : cases) {
    Deliver(c.report);
    EXPECT_EQ(session.dtcCount, c.count);
  }
}

TEST_F(FreezePage, QuietDecodeKeepsTheReportAndLeavesTheListsAlone) {
  profile.profileCode = "20001";
  // No Connect here: DecodeQuiet does not depend on the session state.
  page.DecodeQuiet(Codes({0x01, 0x15}));
  page.DecodeQuiet(FrameCode(2, 0x15, 0x30));
  page.DecodeQuiet(Value(2, 6, 0x00, 0x5A));  // any frame and PID: the recording asked for it
  page.DecodeQuiet(Value(2, 12, 0x00, 0x64));

  const FreezeFrameReport& report = page.Report();
  ASSERT_EQ(report.currentCodes.size(), 1u);
  EXPECT_EQ(report.currentCodes[0].code, "P0115");
  EXPECT_EQ(report.frames[1].caption, "P1530, VVT malfunction");
  const FreezeValues values = {"---", "---", "50", "---", "---", "---", "---", "---", "100"};
  EXPECT_EQ(report.frames[1].values, values);

  // The display, dtcCount and the request stay untouched by quiet decoding.
  EXPECT_TRUE(Shown().currentErrors.empty());
  EXPECT_EQ(Shown().storedErrors[1], ShownTroubleCode{});
  EXPECT_EQ(Shown().frameValues[1], kDashes);
  EXPECT_EQ(session.dtcCount, 0);
  EXPECT_EQ(TakeRequest(), Request(0, 0));  // nothing is asked of a recording
}

TEST_F(FreezePage, ReplayShowsEveryRecordedReplyOnTheLists) {
  profile.profileCode = "20002";
  replaying = true;
  // Replay sets reports without marking them pending; the page decodes whatever is on the link.
  link.SetInputReport(FrameCode(3, 0x01, 0x15));
  page.Tick();
  link.SetInputReport(Value(3, 10, 0xA0, 0x00));
  page.Tick();
  page.Tick();  // the same report again changes nothing
  link.SetInputReport(Value(3, 12, 0x00, 0x65));
  page.Tick();
  // The code record byte in the PID place makes this frame 3's stored code, P0115, not a value.
  link.SetInputReport(Value(3, 0x54, 0x01, 0x15));  // a code reply decodes as a code only
  page.Tick();
  const FreezeValues values = {"---", "---", "---", "---", "---", "---", "12.5", "---", "50"};
  EXPECT_EQ(Shown().frameValues[2], values);
  EXPECT_EQ(Shown().storedErrors[2].code, "P0115");
  EXPECT_EQ(page.MaxFrame(), 3);
  EXPECT_EQ(TakeRequest(), Request(0, 0));
}

TEST_F(FreezePage, ALanguageChangeRelabelsAndEmptiesTheLists) {
  Connect();
  Deliver(Codes({0x01, 0x15}));
  Deliver(FrameCode(1, 0x01, 0x15));
  Answer(0x10, 0x00);
  // Reapplying even the same language refreshes the page, which empties its lists.
  texts.ApplyLanguage(LanguageId::English, UserSettings{});
  page.Tick();
  EXPECT_TRUE(Shown().currentErrors.empty());
  EXPECT_EQ(Shown().storedErrors[0], ShownTroubleCode{});
  EXPECT_EQ(Shown().frameValues[0], kDashes);
  // The tick consumes the refresh request for the freeze-frame texts.
  EXPECT_FALSE(texts.IsRefreshPending(TextGroup::FreezeFrames));
  // The next replies fill them again.
  Deliver(Codes({0x01, 0x15}));
  EXPECT_EQ(Shown().currentErrors.size(), 1u);
}

}  // namespace
