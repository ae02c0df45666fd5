#include "ecu/polled_live_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "base/virtual_clock.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "settings/settings.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

constexpr RgbColour kRed = 0x0000FF;

// The page with everything it reads around it; the test plays the reader (input reports) and the
// session controller (connection state, taking the slot-23 requests).
class PolledPage : public testing::Test {
 protected:
  void SetUp() override {
    settings.highlightColor = kRed;
    texts.ApplyLanguage(LanguageId::English, settings.settings);
    page.Tick();
  }

  void Connect(const std::string& profileCode = "20001",
               const std::string& partNumber = "21175-0001") {
    session.ecuConnected = true;
    session.ecuMode = ecu_mode::kFiPolled;
    session.listedPage = PollingList::kLive;
    page.Tick();
    profile.partNumber = partNumber;
    profile.profileCode = profileCode;
    page.Tick();
  }

  void Disconnect() {
    session.ecuConnected = false;
    session.ecuMode = ecu_mode::kNone;
    session.listedPage = PollingList::kNone;
    profile.profileCode.clear();
    page.Tick();
  }

  // What the controller would store in slot 23 next; 0 when nothing was asked for.
  std::uint16_t TakeRequest() {
    if (!session.requestPending) {
      return 0;
    }
    session.requestPending = false;
    return session.requestLocalId;
  }

  void Deliver(const HidReport& report) {
    link.SetInputReport(report);
    link.MarkReportPending();
    page.Tick();
  }
  void Reply(std::uint8_t lid, std::initializer_list<std::uint8_t> data) {
    std::vector<std::uint8_t> frame{0x61, lid};
    frame.insert(frame.end(), data);
    Deliver(EcuReply(0x11, frame));
  }
  void Refuse(std::uint8_t code = 0x12) { Deliver(EcuReply(0x11, {0x7F, 0x21, code})); }

  // Answers every request with a two-byte value until `count` requests were answered; returns
  // the identifiers asked for, in order.
  std::vector<std::uint16_t> RunPolls(int count) {
    std::vector<std::uint16_t> asked;
    for (int i = 0; i < count; ++i) {
      const std::uint16_t lid = TakeRequest();
      if (lid == 0) {
        ADD_FAILURE() << "no request after " << asked.size();
        break;
      }
      asked.push_back(lid);
      Reply(static_cast<std::uint8_t>(lid), {0x00, 0x78});
    }
    return asked;
  }

  // Answers every request until the page asks for `lid`, then answers that with `data`.
  void ReplyWhenAsked(std::uint8_t lid, std::initializer_list<std::uint8_t> data) {
    for (int i = 0; i < 100; ++i) {
      const std::uint16_t asked = TakeRequest();
      ASSERT_NE(asked, 0) << "no request";
      if (asked == lid) {
        Reply(lid, data);
        return;
      }
      Reply(static_cast<std::uint8_t>(asked), {0x00, 0x78});
    }
    ADD_FAILURE() << "never asked for " << int{lid};
  }

  const PolledLiveRowDisplay& Row(std::size_t row) const { return page.Display().rows[row]; }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  EcuProfile profile;
  PersistedState settings;
  LiveValues live;
  GraphValues graph;
  bool replaying = false;
  PolledLivePage page{session,  link, texts, profile,
                      settings, live, graph, [this] { return replaying; }};
};

TEST_F(PolledPage, ConnectionSelectsWhatTheProfileOffersOnceAndDisconnectClearsIt) {
  // Idle: labelled, every row unticked and disabled, buttons off.
  EXPECT_EQ(Row(0).caption, "Engine speed");
  EXPECT_EQ(Row(45).caption, "VVT Operating Angle");
  EXPECT_EQ(page.Display().selectAllText, "Select All");
  EXPECT_EQ(Row(0).unit, "RPM");
  EXPECT_EQ(Row(1).unit, "Km/h");
  EXPECT_EQ(Row(2).unit, "kPa");
  EXPECT_EQ(Row(5).unit, "°C");
  EXPECT_EQ(Row(8).unit, "");
  EXPECT_EQ(Row(0).value, "---");
  for (const PolledLiveRowDisplay& row : page.Display().rows) {
    EXPECT_FALSE(row.enabled || row.checked) << row.controlId;
    EXPECT_EQ(row.valueColour, kUntickedGrey);
  }
  EXPECT_FALSE(page.Display().buttonsEnabled);
  EXPECT_EQ(TakeRequest(), 0);

  // Connected, ECU not known yet: engine speed is polled, nothing is selected.
  session.ecuConnected = true;
  session.ecuMode = ecu_mode::kFiPolled;
  session.listedPage = PollingList::kLive;
  page.Tick();
  EXPECT_TRUE(page.Display().buttonsEnabled);
  EXPECT_EQ(TakeRequest(), 9);
  EXPECT_FALSE(Row(0).enabled);

  // Identified as "20001": all but the four supercharger/oil/VVT rows, and polling starts over.
  profile.partNumber = "21175-0001";
  profile.profileCode = "20001";
  page.Tick();
  for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
    const bool offered = row < 42;
    EXPECT_EQ(Row(row).enabled, offered) << row;
    EXPECT_EQ(Row(row).checked, offered) << row;
  }
  EXPECT_EQ(Row(0).valueColour, kValueWhite);
  EXPECT_EQ(TakeRequest(), 9);

  // The user's choice stays for the rest of the connection.
  page.SetChecked(1342, false);
  page.Tick();
  EXPECT_FALSE(Row(1).checked);
  EXPECT_EQ(Row(1).valueColour, kUntickedGrey);
  EXPECT_EQ(Row(1).unitColour, kUntickedGrey);

  Disconnect();
  for (const PolledLiveRowDisplay& row : page.Display().rows) {
    EXPECT_FALSE(row.enabled || row.checked) << row.controlId;
  }
  EXPECT_FALSE(page.Display().buttonsEnabled);

  // The next connection selects again, by its own profile ("20002": no exhaust valve, group 3
  // only the emergency stop and the two internal voltages).
  Connect("20002");
  EXPECT_TRUE(Row(1).checked);
  EXPECT_FALSE(Row(polled_row::kExhaustValve).enabled);
  EXPECT_FALSE(Row(32).enabled);
  EXPECT_TRUE(Row(polled_row::kEmergencyStop).checked);
  EXPECT_EQ(Row(polled_row::kTotalHours).unit, "sec");
}

TEST_F(PolledPage, PollsTheTickedIdentifiersInTheFixedOrderOneReplyAtATime) {
  Connect();
  const std::vector<std::uint16_t> cycle{9,   12, 8,  5,  4,  6,  7,  10, 11, 107, 91, 94, 102, 95,
                                         97,  22, 23, 24, 25, 14, 15, 16, 17, 18,  19, 20, 21,  2,
                                         106, 98, 30, 31, 33, 34, 68, 71, 73, 75,  77, 79, 81,  83};
  std::vector<std::uint16_t> expected = cycle;
  expected.push_back(9);  // and round again
  expected.push_back(12);
  EXPECT_EQ(RunPolls(static_cast<int>(expected.size())), expected);
  EXPECT_FALSE(link.ReportPending());  // consumed on every live tick

  // Ticks without a new reply send nothing.
  EXPECT_EQ(TakeRequest(), 8);
  page.Tick();
  page.Tick();
  EXPECT_EQ(TakeRequest(), 0);
}

TEST_F(PolledPage, OnlyTheReplyForTheLastRequestCounts) {
  Connect();
  ASSERT_EQ(TakeRequest(), 9);
  Reply(12, {0x00, 0x50});  // an answer to an earlier request
  EXPECT_EQ(TakeRequest(), 0);
  EXPECT_EQ(Row(1).value, "---");

  Refuse(0x78);  // response pending: the answer is still coming
  EXPECT_EQ(TakeRequest(), 0);
  EXPECT_TRUE(Row(0).enabled);

  Reply(9, {0x0C, 0x80});
  EXPECT_EQ(Row(0).value, "12500");
  EXPECT_EQ(live[0], "12500");
  EXPECT_DOUBLE_EQ(graph[0], 12500);
  EXPECT_EQ(TakeRequest(), 12);
}

TEST_F(PolledPage, ARefusedIdentifierIsDisabledUntilSelectAll) {
  Connect();
  const std::vector<std::uint16_t> upTo102{9, 12, 8, 5, 4, 6, 7, 10, 11, 107, 91, 94};
  EXPECT_EQ(RunPolls(12), upTo102);
  ASSERT_EQ(TakeRequest(), 102);
  Refuse();
  EXPECT_FALSE(Row(polled_row::kExhaustValve).checked);
  EXPECT_FALSE(Row(polled_row::kExhaustValve).enabled);
  EXPECT_EQ(TakeRequest(), 95);  // what now follows 94 in the list

  // Later passes leave it out, and a click cannot tick it again.
  page.SetChecked(1353, true);
  EXPECT_FALSE(Row(polled_row::kExhaustValve).checked);
  Reply(95, {0x80});
  std::vector<std::uint16_t> asked = RunPolls(40);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), 102), 0);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), 94), 1);

  page.SelectAll();
  EXPECT_TRUE(Row(polled_row::kExhaustValve).enabled);
  EXPECT_TRUE(Row(polled_row::kExhaustValve).checked);
  page.Tick();
  EXPECT_EQ(TakeRequest(), 9);  // from the top
}

TEST_F(PolledPage, WithNothingTickedEngineSpeedIsPolledAndTicksItself) {
  Connect();
  TakeRequest();
  page.UnselectAll();
  for (const PolledLiveRowDisplay& row : page.Display().rows) {
    EXPECT_FALSE(row.checked);
  }
  EXPECT_TRUE(Row(5).enabled);  // enabled state unchanged
  page.Tick();
  ASSERT_EQ(TakeRequest(), 9);
  Reply(9, {0x00, 0x10});
  EXPECT_TRUE(Row(0).checked);
  EXPECT_EQ(TakeRequest(), 9);

  // A tick of one box takes effect at once.
  page.SetChecked(1346, true);  // water temperature
  Reply(9, {0x00, 0x10});
  EXPECT_EQ(TakeRequest(), 6);
}

TEST_F(PolledPage, AfterUnselectAllTheBoxesTickedNextArePolledFromTheTop) {
  struct Case {
    const char* what;
    std::vector<int> untickedBefore;  // boxes unticked before "Unselect All"
    std::vector<int> tickedAfter;     // boxes ticked after it
    std::uint16_t firstRequest;
  };
  const Case cases[] = {
      // Engine speed unticked first: the list rebuilt by "Unselect All" starts with 9 again.
      {"nothing ticked", {1341}, {}, 9},
      {"water temperature alone", {}, {1346}, 6},
      {"battery voltage and an injector", {1341}, {1358, 1348}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Connect();
    TakeRequest();
    for (const int box : c.untickedBefore) {
      page.SetChecked(box, false);
    }
    page.UnselectAll();
    for (const int box : c.tickedAfter) {
      page.SetChecked(box, true);
    }
    page.Tick();
    EXPECT_EQ(TakeRequest(), c.firstRequest);
    Disconnect();
  }
}

TEST_F(PolledPage, ChangedValuesLightUpForTheHighlightPeriod) {
  settings.settings.bytes[5] = 2;  // seconds
  Connect();
  ReplyWhenAsked(9, {0x00, 0x40});
  EXPECT_EQ(Row(0).value, "250");
  EXPECT_EQ(Row(0).valueColour, kRed);
  EXPECT_EQ(Row(0).unitColour, kValueWhite);
  EXPECT_EQ(page.HighlightCountdown(0), 120);
  for (int i = 0; i < 119; ++i) {
    page.Tick();
  }
  EXPECT_EQ(Row(0).valueColour, kRed);
  page.Tick();
  EXPECT_EQ(Row(0).valueColour, kValueWhite);

  // The same text again does not light it; unticked it is grey whatever its countdown.
  ReplyWhenAsked(9, {0x00, 0x40});
  EXPECT_EQ(Row(0).valueColour, kValueWhite);
  ReplyWhenAsked(9, {0x00, 0x41});
  EXPECT_EQ(Row(0).valueColour, kRed);
  page.SetChecked(1341, false);
  EXPECT_EQ(Row(0).valueColour, kUntickedGrey);
  page.SetChecked(1341, true);
  EXPECT_EQ(Row(0).valueColour, kRed);

  // Period 0: never lit.
  settings.settings.bytes[5] = 0;
  ReplyWhenAsked(12, {0x00, 0x30});
  EXPECT_EQ(Row(1).value, "48");
  EXPECT_EQ(Row(1).valueColour, kValueWhite);
}

// The session reset blanks the shared value texts behind the page's back: a blanked row shows
// no new value, so its highlight ends with the next reply instead of lighting again.
TEST_F(PolledPage, ARowBlankedByTheSessionResetIsNotLit) {
  settings.settings.bytes[5] = 2;
  Connect();
  ReplyWhenAsked(9, {0x00, 0x40});
  ASSERT_EQ(Row(0).valueColour, kRed);
  live.Reset();
  ReplyWhenAsked(12, {0x00, 0x30});
  EXPECT_EQ(Row(0).value, "---");
  EXPECT_EQ(page.HighlightCountdown(0), 0);
  EXPECT_EQ(Row(0).valueColour, kValueWhite);
  EXPECT_EQ(Row(1).valueColour, kRed);
}

TEST_F(PolledPage, UnitSettingsChangeTheUnitTextsAndTheValues) {
  Connect();
  ReplyWhenAsked(7, {0x00, 120});
  EXPECT_EQ(Row(6).value, "80");
  EXPECT_EQ(Row(6).valueColour, kRed);

  // The Settings window's OK applies the language again with the new units.
  settings.settings.bytes[1] = 1;  // °F
  settings.settings.bytes[0] = 1;  // mph
  texts.ApplyLanguage(LanguageId::English, settings.settings);
  page.Tick();
  EXPECT_EQ(Row(6).unit, "°F");
  EXPECT_EQ(Row(1).unit, "MPH");
  EXPECT_EQ(Row(6).value, "---");
  EXPECT_EQ(Row(6).valueColour, kValueWhite);  // a reset is not a new value

  ReplyWhenAsked(7, {0x00, 120});
  EXPECT_EQ(Row(6).value, "176");
  ReplyWhenAsked(12, {0x00, 100});
  EXPECT_EQ(Row(1).value, "62");
}

TEST_F(PolledPage, OnOffAndNormalTextsComeFromTheLanguageAndGiveOneOrZero) {
  texts.ApplyLanguage(LanguageId::Czech, settings.settings);
  Connect();
  RunPolls(27);
  ASSERT_EQ(TakeRequest(), 2);  // starter switch
  Reply(2, {0x00, 0x01});
  EXPECT_EQ(Row(polled_row::kStarterSwitch).value, texts.Text(TX_LIVE_ON));
  EXPECT_DOUBLE_EQ(graph[polled_row::kStarterSwitch], 1);
  ASSERT_EQ(TakeRequest(), 106);
  Reply(106, {0x00});
  EXPECT_EQ(Row(polled_row::kFuelCutMode).value, texts.Text(TX_LIVE_ABNORMAL));
  EXPECT_NE(Row(polled_row::kFuelCutMode).value, "Abnormal");
  EXPECT_DOUBLE_EQ(graph[polled_row::kFuelCutMode], 0);
}

TEST_F(PolledPage, RepliesCountOnlyOnceTheRequestIsStored) {
  Connect();
  // Asked for 9, not stored in slot 23 yet: the module still asks for what the slot held.
  ASSERT_TRUE(session.requestPending);
  Refuse();
  Reply(9, {0x0C, 0x80});
  EXPECT_TRUE(Row(0).enabled);
  EXPECT_EQ(Row(0).value, "---");
  EXPECT_FALSE(link.ReportPending());  // taken off the buffer all the same

  ASSERT_EQ(TakeRequest(), 9);
  page.Tick();  // the report held is no news
  EXPECT_EQ(Row(0).value, "---");
  Reply(9, {0x0C, 0x80});
  EXPECT_EQ(Row(0).value, "12500");
}

// A report handed over again without a new one behind it (the buffer marked pending once more, as
// replay does when it shows the same position) was taken already: it neither counts as the reply
// to the next request nor refuses it.
TEST_F(PolledPage, AReplyIsTakenOnlyOnce) {
  Connect();
  page.UnselectAll();  // engine speed alone: the next request asks for the same identifier
  page.Tick();
  ASSERT_EQ(TakeRequest(), 9);
  Reply(9, {0x00, 0x10});
  ASSERT_EQ(TakeRequest(), 9);
  link.MarkReportPending();
  page.Tick();
  EXPECT_EQ(TakeRequest(), 0);

  page.SelectAll();
  page.Tick();
  const std::vector<std::uint16_t> upTo102{9, 12, 8, 5, 4, 6, 7, 10, 11, 107, 91, 94};
  ASSERT_EQ(RunPolls(12), upTo102);
  ASSERT_EQ(TakeRequest(), 102);
  Refuse();
  ASSERT_EQ(TakeRequest(), 95);
  link.MarkReportPending();
  page.Tick();
  EXPECT_TRUE(Row(40).enabled);  // 95, asked for but not refused
  EXPECT_TRUE(Row(40).checked);
  EXPECT_EQ(TakeRequest(), 0);
}

TEST_F(PolledPage, ComingBackFromAnotherPagesListStartsPollingFromTheTop) {
  Connect();
  RunPolls(5);
  ASSERT_EQ(TakeRequest(), 6);
  // "Error times" shown: its list reprograms slot 23, so the request for 6 is gone. Nobody
  // takes its last reply, a refusal.
  session.listedPage = PollingList::kErrorCounters;
  session.currentPage = page::kErrorCounters;
  page.Tick();
  link.SetInputReport(EcuReply(0x11, {0x7F, 0x21, 0x31}));
  link.MarkReportPending();
  page.Tick();
  EXPECT_EQ(TakeRequest(), 0);
  // Back on this page: from the top, and the refusal is not taken for engine speed.
  session.listedPage = PollingList::kLive;
  session.currentPage = page::kPolledLive;
  page.Tick();
  EXPECT_EQ(TakeRequest(), 9);
  page.Tick();
  EXPECT_TRUE(Row(0).enabled);
  EXPECT_TRUE(Row(0).checked);
  EXPECT_EQ(TakeRequest(), 0);
}

TEST_F(PolledPage, ReplayDecodesEveryReplyAndRequestsNothing) {
  replaying = true;
  profile.partNumber = "21175-0883";
  profile.profileCode = "20005";
  page.Tick();
  link.MarkReportPending();
  Reply(68, {0x00, 100});
  EXPECT_EQ(Row(polled_row::kTotalHours).value, "300");
  Reply(9, {0x0C, 0x80});
  EXPECT_EQ(Row(0).value, "12500");
  EXPECT_EQ(TakeRequest(), 0);
  EXPECT_TRUE(Row(0).checked);  // the profile's rows are shown ticked
  EXPECT_FALSE(page.Display().buttonsEnabled);

  // The replay's own decoder (slider moves, CSV export).
  page.DecodeReplayReport(EcuReply(0x11, {0x61, 6, 0x00, 120}));
  page.Tick();
  EXPECT_EQ(Row(5).value, "80");
  EXPECT_DOUBLE_EQ(graph[5], 80);
}

TEST_F(PolledPage, ItemListAndAbsSessionsLeaveThePageAlone) {
  for (const std::uint16_t mode : {ecu_mode::kFiItemList, ecu_mode::kAbs}) {
    session.ecuConnected = true;
    session.ecuMode = mode;
    session.listedPage = PollingList::kLive;
    link.SetInputReport(EcuReply(0x11, {0x61, 9, 0x0C, 0x80}));
    link.MarkReportPending();
    page.Tick();
    EXPECT_EQ(TakeRequest(), 0);
    EXPECT_TRUE(link.ReportPending());
    EXPECT_EQ(Row(0).value, "---");
  }
}

TEST_F(PolledPage, RevisionsChangeOnlyWithWhatIsShown) {
  Connect();
  RunPolls(3);
  const PolledDisplay before = page.Display();
  page.Tick();
  page.Tick();
  EXPECT_EQ(page.Display().revision, before.revision);

  ASSERT_EQ(TakeRequest(), 5);
  Reply(5, {0x03, 0x00});
  const PolledDisplay& after = page.Display();
  EXPECT_NE(after.revision, before.revision);
  for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
    EXPECT_EQ(after.rows[row].revision != before.rows[row].revision, row == 3) << row;
  }
}

TEST_F(PolledPage, RelabellingTouchesOnlyTheRowsWhoseTextsChange) {
  struct Case {
    const char* what;
    std::size_t settingByte;
    std::uint8_t value;
    std::vector<std::size_t> changedRows;
  };
  const Case cases[] = {
      {"the same language again", 0, 0, {}},
      {"degrees Fahrenheit", 1, 1, {5, 6, 43, 44}},
      {"miles per hour", 0, 1, {1}},
      {"psig", 2, 3, {2, 3, 42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page.Tick();
    const PolledDisplay before = page.Display();
    settings.settings.bytes[c.settingByte] = c.value;
    texts.ApplyLanguage(LanguageId::English, settings.settings);
    page.Tick();
    const PolledDisplay& after = page.Display();
    EXPECT_EQ(after.revision != before.revision, !c.changedRows.empty());
    for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
      const bool listed = std::count(c.changedRows.begin(), c.changedRows.end(), row) != 0;
      EXPECT_EQ(after.rows[row].revision != before.rows[row].revision, listed) << row;
      EXPECT_EQ(after.rows[row].unit != before.rows[row].unit, listed) << row;
    }
    settings.settings.bytes[c.settingByte] = 0;
    texts.ApplyLanguage(LanguageId::English, settings.settings);
  }
}

}  // namespace
