/*
 * Tests ErrorCounterPage, which reads the ECU's error counters one local identifier (LID) at a
 * time while the FI polled session lists the counter page, and shows each count in its row. The
 * fixture stands in for the session controller. The page's next LID appears in
 * session.requestLocalId with requestPending set, and TakeRequest clears the flag as the
 * controller would when it stores the request. Deliver puts a fresh report on the link and ticks
 * the page. The tests cover poll order and wrap-around, matching replies to the stored request,
 * refusals, unanswered requests, replay and language changes.
 */
#include "ecu/error_counter_page.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <vector>

#include "base/virtual_clock.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "settings/settings.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

// Index of the LID 52 row in ErrorCounterRows, checked in the first test.
constexpr std::size_t kInjector1Row = 12;  // LID 52

// The page with everything it reads around it; the test plays the reader (input reports) and the
// session controller (connection state, taking the slot-23 requests).
class CounterPage : public testing::Test {
 protected:
  void SetUp() override {
    texts.ApplyLanguage(LanguageId::English, settings.settings);
    // With the session not connected, this tick builds the idle display of labels, units and
    // dashes.
    page.Tick();
  }

  // The controller sends the counter list, which asks for the top counter (0x27) itself.
  void ShowPage() {
    // The page acts only when connected, in FI polled mode and with the counter list listed; the
    // pending 0x27 (39) stands for the list's own first request.
    session.ecuConnected = true;
    session.ecuMode = ecu_mode::kFiPolled;
    session.listedPage = PollingList::kErrorCounters;
    session.requestLocalId = 0x27;
    session.requestPending = true;
    page.Tick();
  }

  // What the controller would store in slot 23 next; 0 when nothing was asked for.
  std::uint16_t TakeRequest() {
    // 0 can mean "nothing asked" because no counter row has LID 0; the rows start at 39.
    if (!session.requestPending) {
      return 0;
    }
    session.requestPending = false;
    return session.requestLocalId;
  }

  void Deliver(const HidReport& report) {
    link.SetInputReport(report);
    // Marking the report pending makes it one the page may take; the replay test sets reports
    // without marking them.
    link.MarkReportPending();
    page.Tick();
  }
  void Reply(std::uint8_t lid, std::initializer_list<std::uint8_t> data) {
    // A positive reply is 0x61, the LID, then the data, wrapped with 0x11 like every FI reply in
    // these tests.
    std::vector<std::uint8_t> frame{0x61, lid};
    frame.insert(frame.end(), data);
    Deliver(EcuReply(0x11, frame));
  }
  void Refuse(std::uint8_t code = 0x31) { Deliver(EcuReply(0x11, {0x7F, 0x21, code})); }

  // Answers every request with `count` until the page asks for `lid` (stored, not answered).
  void AnswerUntilAsked(std::uint8_t lid, std::uint8_t count = 0) {
    // A full pass plus one try, so a LID never asked for ends in ADD_FAILURE instead of an endless
    // loop.
    for (std::size_t i = 0; i <= kErrorCounterCount; ++i) {
      const std::uint16_t asked = TakeRequest();
      ASSERT_NE(asked, 0) << "no request";
      if (asked == lid) {
        return;
      }
      Reply(static_cast<std::uint8_t>(asked), {count});
    }
    ADD_FAILURE() << "never asked for " << int{lid};
  }

  const ErrorCounterRowDisplay& Row(std::size_t row) const { return page.Display().rows[row]; }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  PersistedState settings;
  CounterTexts counters;
  bool replaying = false;
  // The lambda reads `replaying` on each call, so a test can switch replay on after construction.
  ErrorCounterPage page{session, link, texts, counters, [this] { return replaying; }};
};

TEST(ErrorCounterRows, SixtySevenCountersInPollOrderEachWithItsOwnLabel) {
  const auto& rows = ErrorCounterRows();
  EXPECT_EQ(rows.front().lid, 39);
  EXPECT_EQ(rows[6].lid, 46);  // 45 is no counter
  EXPECT_EQ(rows[kInjector1Row].lid, 52);
  EXPECT_EQ(rows[kInjector1Row].label, TX_ET_INJECTOR_1);
  EXPECT_EQ(rows.back().lid, 185);
  EXPECT_EQ(rows.back().label, TX_ET_ISC_STEPPER_MOTOR);
  std::set<int> labels;
  // LIDs must strictly increase from row to row, giving the poll order.
  for (std::size_t row = 1; row < rows.size(); ++row) {
    EXPECT_LT(rows[row - 1].lid, rows[row].lid) << row;
    labels.insert(rows[row].label);
  }
  // Row 0's label is added here because the loop starts at row 1.
  labels.insert(rows[0].label);
  EXPECT_EQ(labels.size(), kErrorCounterCount);
  EXPECT_EQ(ErrorCounterRowOfLid(185), kErrorCounterCount - 1);
  // LID 45 lies between counters and LID 9 below them; neither has a row.
  EXPECT_FALSE(ErrorCounterRowOfLid(45));
  EXPECT_FALSE(ErrorCounterRowOfLid(9));
}

TEST_F(CounterPage, IdleItShowsLabelsAndUnitsAndAsksForNothing) {
  EXPECT_EQ(Row(0).caption, "Throttle sensor failure");
  EXPECT_EQ(Row(kInjector1Row).caption, "Injector 1# failure");
  EXPECT_EQ(Row(kErrorCounterCount - 1).caption, "ISC Stepper Motor Failure");
  for (const ErrorCounterRowDisplay& row : page.Display().rows) {
    EXPECT_EQ(row.value, "---") << int{row.lid};
    EXPECT_EQ(row.unit, "time(s)") << int{row.lid};
  }
  // Connected on another page: the counter list is not polled.
  session.ecuConnected = true;
  session.ecuMode = ecu_mode::kFiPolled;
  session.listedPage = PollingList::kLive;
  link.MarkReportPending();
  page.Tick();
  EXPECT_EQ(TakeRequest(), 0);
  // Off its list, the page must leave the report pending for the page it belongs to.
  EXPECT_TRUE(link.ReportPending()) << "another page's report";
}

TEST_F(CounterPage, AnsweredCountersAreAskedInOrderAndTheListWrapsAfter185) {
  ShowPage();
  std::vector<std::uint16_t> asked;
  // Each reply carries its index i, so row r shows r after the first pass; after the wrap, row 0
  // is answered with i = 67.
  for (std::size_t i = 0; i < kErrorCounterCount + 2; ++i) {
    const std::uint16_t lid = TakeRequest();
    ASSERT_NE(lid, 0) << "no request after " << asked.size();
    asked.push_back(lid);
    Reply(static_cast<std::uint8_t>(lid), {static_cast<std::uint8_t>(i)});
    EXPECT_FALSE(link.ReportPending()) << "the page takes its report";
  }
  for (std::size_t row = 0; row < kErrorCounterCount; ++row) {
    EXPECT_EQ(asked[row], ErrorCounterRows()[row].lid) << row;
  }
  EXPECT_EQ(asked[kErrorCounterCount], 39);
  EXPECT_EQ(asked[kErrorCounterCount + 1], 40);
  EXPECT_EQ(Row(0).value, std::to_string(kErrorCounterCount));  // the second pass's count
  EXPECT_EQ(Row(kInjector1Row).value, std::to_string(kInjector1Row));
  EXPECT_EQ(counters[kErrorCounterCount - 1], std::to_string(kErrorCounterCount - 1));
}

// One report while the page waits for injector 1# (LID 52) after the store: what it shows and
// what it asks for next.
struct ReplyCase {
  const char* name;
  std::vector<std::uint8_t> data;  // the ECU's reply, service id first
  int times;                       // delivered this often
  const char* shown;               // the injector 1# row afterwards
  std::uint16_t next;              // the request after it, 0 for none yet
};

TEST_F(CounterPage, EachKindOfReplyToTheRequestedCounter) {
  // next 0 means the page still waits. A single refusal may answer the request before, so it
  // waits; a second refusal skips the LID. A 0x78 reply, however often repeated, never skips it.
  const ReplyCase cases[] = {
      {"a count", {0x61, 52, 3}, 1, "3", 53},
      {"no failures", {0x61, 52, 0}, 1, "0", 53},
      {"the highest count", {0x61, 52, 255}, 1, "255", 53},
      {"a count for another identifier", {0x61, 51, 7}, 1, "---", 0},
      {"a reply without its count", {0x61, 52}, 1, "---", 53},
      {"one refusal: it may answer the request before", {0x7F, 0x21, 0x31}, 1, "---", 0},
      {"a refusal twice: skipped this pass", {0x7F, 0x21, 0x31}, 2, "---", 53},
      {"the ECU is busy with it", {0x7F, 0x21, 0x78}, 3, "---", 0},
      {"the trouble codes", {0x53, 1, 0x01, 0x15}, 1, "---", 0},
      {"a refusal of another service", {0x7F, 0x13, 0x11}, 2, "---", 0},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the counts so a value shown in one case cannot pass for the next case's.
    counters.Reset();
    ShowPage();
    AnswerUntilAsked(52);
    for (int i = 0; i < c.times; ++i) {
      Deliver(EcuReply(0x11, c.data));
    }
    EXPECT_EQ(Row(kInjector1Row).value, c.shown);
    EXPECT_EQ(TakeRequest(), c.next);
    session.listedPage = PollingList::kLive;  // leave: the next case starts from the top
    page.Tick();
  }
}

TEST_F(CounterPage, RepliesBeforeTheStoreAnswerTheRequestBefore) {
  ShowPage();
  AnswerUntilAsked(40);
  Reply(40, {5});
  // The page asks for 41, but until TakeRequest stores it, the module still answers for 40.
  ASSERT_TRUE(session.requestPending);  // 41 asked for, not stored yet
  Refuse();
  Refuse();
  // A 41 reply before the store is ignored; the same reply after the store fills row 2.
  Reply(41, {9});  // cannot be: the module still asks for 40
  EXPECT_EQ(TakeRequest(), 41);
  EXPECT_EQ(Row(2).value, "---");
  Reply(41, {9});
  EXPECT_EQ(Row(2).value, "9");
  EXPECT_EQ(TakeRequest(), 42);
}

TEST_F(CounterPage, ARefusedCounterKeepsItsTextAndIsAskedAgainOnTheNextPass) {
  ShowPage();
  AnswerUntilAsked(40);
  Reply(40, {4});
  // On the second pass every counter before 40 is answered with 1.
  AnswerUntilAsked(40, 1);  // second pass
  Refuse();
  Refuse();
  EXPECT_EQ(TakeRequest(), 41) << "a refusal for LID 40 is followed by LID 41";
  // A refusal leaves the count read on the earlier pass in its row.
  EXPECT_EQ(Row(1).value, "4") << "the count read before stays";
  Reply(41, {1});
  AnswerUntilAsked(40, 1);  // third pass
  Reply(40, {6});
  EXPECT_EQ(Row(1).value, "6");
}

TEST_F(CounterPage, ACounterLeftUnansweredIsSkippedAfterAWhile) {
  ShowPage();
  AnswerUntilAsked(41);
  // Waiting for the store does not count.
  session.requestPending = true;
  // Ticks while the request is still pending are not counted toward kUnansweredTicks.
  for (int i = 0; i < 3 * ErrorCounterPage::kUnansweredTicks; ++i) {
    page.Tick();
  }
  EXPECT_EQ(TakeRequest(), 41);
  // Other reports do not answer it either.
  Deliver(EcuReply(0x11, {0x53, 0}));
  for (int i = 2; i < ErrorCounterPage::kUnansweredTicks; ++i) {
    page.Tick();
  }
  EXPECT_EQ(TakeRequest(), 0);
  page.Tick();
  EXPECT_EQ(TakeRequest(), 42);
  EXPECT_EQ(Row(2).value, "---");
}

TEST_F(CounterPage, EachVisitStartsAtTheTopAndTheCountsStay) {
  ShowPage();
  EXPECT_EQ(TakeRequest(), 39);
  page.Tick();
  // ShowPage's request is the page's own first one, so the tick after it asks nothing new.
  EXPECT_EQ(TakeRequest(), 0) << "the list's own request is the page's first";
  EXPECT_EQ(page.LastRequested(), 39);
  Reply(39, {2});
  EXPECT_EQ(TakeRequest(), 40);
  Reply(40, {3});
  session.listedPage = PollingList::kLive;
  session.requestPending = false;  // the live page's request takes the slot
  page.Tick();
  EXPECT_EQ(TakeRequest(), 0);
  // Leaving the page resets LastRequested to 0, and the next visit starts at LID 39 again.
  EXPECT_EQ(page.LastRequested(), 0);
  ShowPage();
  EXPECT_EQ(TakeRequest(), 39);
  Reply(39, {2});
  EXPECT_EQ(TakeRequest(), 40);
  // Counts read on the earlier visit stay shown.
  EXPECT_EQ(Row(0).value, "2");
  EXPECT_EQ(Row(1).value, "3");
}

TEST_F(CounterPage, InReplayEveryCounterReplyIsShownWhateverWasAsked) {
  // In replay any counter reply is shown in its row, whatever was asked, and the page requests
  // nothing.
  replaying = true;
  struct Step {
    std::vector<std::uint8_t> data;
    std::size_t row;
    const char* shown;
  };
  const Step steps[] = {
      {{0x61, 52, 3}, kInjector1Row, "3"},      {{0x61, 185, 17}, kErrorCounterCount - 1, "17"},
      {{0x61, 52}, kInjector1Row, "3"},          // no count: nothing to show
      {{0x61, 9, 0x01, 0x34}, 0, "---"},         // a live value: no counter row
      {{0x7F, 0x21, 0x31}, kInjector1Row, "3"},  // names no identifier
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::PrintToString(step.data));
    link.SetInputReport(EcuReply(0x11, step.data));
    page.Tick();
    EXPECT_EQ(Row(step.row).value, step.shown);
  }
  EXPECT_EQ(TakeRequest(), 0);
}

TEST_F(CounterPage, OtherFamiliesSessionsAreNotThePages) {
  // In item-list and ABS sessions the page neither takes the report nor shows its count.
  for (const std::uint16_t mode : {ecu_mode::kFiItemList, ecu_mode::kAbs}) {
    SCOPED_TRACE(mode);
    session.ecuConnected = true;
    session.ecuMode = mode;
    session.listedPage = PollingList::kErrorCounters;
    link.SetInputReport(EcuReply(0x11, {0x61, 52, 3}));
    link.MarkReportPending();
    page.Tick();
    EXPECT_EQ(TakeRequest(), 0);
    EXPECT_TRUE(link.ReportPending());
    EXPECT_EQ(Row(kInjector1Row).value, "---");
  }
}

TEST_F(CounterPage, ALanguageChangeRelabelsTheRowsAndKeepsTheCounts) {
  ShowPage();
  EXPECT_EQ(TakeRequest(), 39);
  Reply(39, {2});
  // A language change relabels captions and units but leaves the counts as read.
  texts.ApplyLanguage(LanguageId::Czech, settings.settings);
  page.Tick();
  EXPECT_EQ(Row(0).caption, texts.Text(TX_ET_THROTTLE_SENSOR));
  EXPECT_NE(Row(0).caption, "Throttle sensor failure");
  EXPECT_EQ(Row(0).unit, texts.Text(TX_ET_UNIT));
  EXPECT_EQ(Row(0).value, "2");
}

}  // namespace
