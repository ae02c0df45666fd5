// The session against the virtual vehicle, through the context as the program builds it: probing,
// handshake, supply, Connect on either family, identification, trouble codes, lost links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/virtual_rig.h"

namespace {

// Collects printable ASCII bytes from index 1, past the report ID, up to the first byte outside
// 0x20..0x7E. It only feeds failure messages, where a report shows as its command word plus any
// printable bytes that directly follow it.
std::string Word(const HidReport& report) {
  std::string word;
  for (std::size_t i = 1; i < report.size() && report[i] >= 0x20 && report[i] < 0x7F; ++i) {
    word += static_cast<char>(report[i]);
  }
  return word;
}

// Wrapper so the checks read as the command word a report begins with; the matching itself is
// ReportHoldsText's.
bool StartsWith(const HidReport& report, const std::string& word) {
  return ReportHoldsText(report, word);
}

TEST(SessionE2e, FirstProbeOnTheFortyFirstTickAndEveryFortyOneAfter) {
  VirtualRig rig;
  rig.sim->Unplug();
  // Forty ticks without the module leave it closed, because the probe has not had its turn yet.
  rig.Ticks(40);
  EXPECT_FALSE(rig.session.moduleOpen);
  rig.sim->Plug();
  rig.Ticks(1);  // tick 41: both probes; the module is there now
  EXPECT_TRUE(rig.session.moduleOpen);
  EXPECT_TRUE(rig.TakeWrites().empty());  // the handshake starts on the next tick

  rig.sim->Unplug();
  // The tick on which the reads fail starts the wait again and counts as the first tick without
  // module.
  rig.Ticks(1);  // its reads fail: the module is absent from this tick on
  EXPECT_FALSE(rig.session.moduleOpen);
  EXPECT_EQ(rig.session.probeCounter, 1);
  rig.sim->Plug();
  // Thirty-nine more ticks make forty without module; the module is plugged in but still unprobed.
  rig.Ticks(39);
  EXPECT_FALSE(rig.session.moduleOpen);
  rig.Ticks(1);  // the 41st tick without module
  EXPECT_TRUE(rig.session.moduleOpen);
}

TEST(SessionE2e, HandshakeFillsTheHardwareFieldsAndSupplyEnablesConnect) {
  VirtualRig rig;
  // Forty-eight ticks cover the probe on tick 41 and the handshake replies that fill both hardware
  // fields. No supply has been counted, so Connect is still off.
  rig.Ticks(48);
  EXPECT_EQ(rig.window.hardwareId, "200");
  EXPECT_EQ(rig.window.hardwareSn, "123456");
  EXPECT_FALSE(rig.window.connectEnabled);

  // Connect becomes usable only after 30 "Power OK" replies.
  while (rig.session.powerOkCount < 29) {
    rig.Ticks(1);
    EXPECT_FALSE(rig.window.connectEnabled) << rig.session.powerOkCount;
  }
  rig.Ticks(1);
  EXPECT_TRUE(rig.window.connectEnabled);

  rig.sim->SetSupply(false);  // "No Power" starts the count again
  rig.Ticks(3);
  EXPECT_FALSE(rig.window.connectEnabled);
  EXPECT_EQ(rig.session.powerOkCount, 0);
  rig.sim->SetSupply(true);
  // After the reset, 20 ticks fall short of thirty fresh replies while 35 ticks in all reach them.
  rig.Ticks(20);
  EXPECT_FALSE(rig.window.connectEnabled);
  rig.Ticks(15);
  EXPECT_TRUE(rig.window.connectEnabled);

  // Selecting this tab turns Connect off again even though the supply has been counted.
  rig.controller.SelectTab(2);  // "Error codes" in the idle set
  rig.Ticks(1);
  EXPECT_FALSE(rig.window.connectEnabled);
}

TEST(SessionE2e, ConnectRunsTheFiScriptAndIdentifiesTheEcu) {
  VirtualRig rig;
  rig.UntilReady();
  // Discards the writes so far, so only what follows Connect is checked.
  rig.TakeWrites();
  rig.Connect(0);
  auto writes = rig.TakeWrites();
  const std::vector<std::string> words = {
      "InitL",  "Init0",  "DisC.",  "Comm01", "Comm02", "Comm03", "Comm04",
      "Comm05", "Comm06", "Comm10", "Comm11", "Comm12", "Comm13", "Comm14",
      "Comm15", "Comm16", "Comm17", "Comm20", "Comm21", "Comm22", "Comm23",
      "KDS1",   "KDS2",   "KDS3",   "KDS4",   "KDS5",   "List",   "Start"};
  // The tick before Connect polled the supply once; the script follows it.
  writes.erase(std::remove_if(writes.begin(), writes.end(),
                              [](const HidReport& r) { return StartsWith(r, "Power"); }),
               writes.end());
  // Twenty-eight writes in this order; a missing or extra write stops the test here, before the
  // loop indexes past the end.
  ASSERT_EQ(writes.size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_TRUE(StartsWith(writes[i], words[i])) << i << ": " << Word(writes[i]);
  }
  // Index 16 is the "Comm17" write. Bytes 7 to 14 follow the report ID and the six-character word,
  // and are compared byte for byte.
  EXPECT_EQ(std::vector<std::uint8_t>(writes[16].begin() + 7, writes[16].begin() + 15),
            (std::vector<std::uint8_t>{0x07, 0x80, 0x11, 0xF1, 0x02, 0x21, 0xE0, 0x85}));
  EXPECT_EQ(rig.window.connectText, "Disconnect");

  rig.Ticks(30);  // one round of the script's polling list
  EXPECT_EQ(rig.window.ecuId, "21175-0883");
  EXPECT_EQ(rig.profile.profileCode, "20005");
  // After the identification the module polls 5, 1 and 23.
  bool sawIdList = false;
  for (const HidReport& r : rig.TakeWrites()) {
    // The list bytes 0x05, 0x01, 0x17 are 5, 1 and 23.
    if (StartsWith(r, "List") && r[7] == 0x05 && r[8] == 0x01 && r[9] == 0x17) {
      sawIdList = true;
    }
  }
  EXPECT_TRUE(sawIdList);
}

SimScenario PolledWith(const std::string& partNumber) {
  // Copies the built-in polled scenario and changes only the first ECU's part number.
  SimScenario scenario = VirtualRig::BuiltIn("polled");
  scenario.ecus.at(0).partNumber = partNumber;
  return scenario;
}

TEST(SessionE2e, PartNumbersSelectTheirProfiles) {
  struct Case {
    std::string partNumber;
    std::string profile;
  };
  // A fresh rig for each case, so no identification carries over between part numbers.
  for (const Case& c :
       {Case{"21175-0883", "20005"}, Case{"21175-0952", "20010"}, Case{"21175-3744", "20003"}}) {
    VirtualRig rig(PolledWith(c.partNumber));
    rig.UntilReady();
    rig.Connect(0);
    rig.Ticks(30);
    EXPECT_EQ(rig.profile.profileCode, c.profile) << c.partNumber;
  }
}

TEST(SessionE2e, AnItemListEcuGetsItsTwoTabsAndIsIdentifiedFromItsItems) {
  VirtualRig rig("itemlist");
  rig.UntilReady();
  rig.Connect(0);
  // Sixty ticks, twice the polled case's round, are allowed for the item-list identification.
  rig.Ticks(60);
  EXPECT_EQ(rig.session.ecuMode, ecu_mode::kFiItemList);
  ASSERT_EQ(rig.window.tabs.size(), 2u);
  EXPECT_EQ(rig.window.tabs[0].label, "Engine");
  EXPECT_EQ(rig.window.tabs[0].page, page::kItemListLive);
  EXPECT_EQ(rig.window.tabs[1].label, "Error codes");
  EXPECT_EQ(rig.window.tabs[1].page, page::kItemListCodes);
  EXPECT_EQ(rig.window.shownPage, page::kItemListLive);
  EXPECT_EQ(rig.profile.profileCode, "10020");
  EXPECT_EQ(rig.window.ecuId, "21175-1064");
}

TEST(SessionE2e, AnAssembledPartNumberOfTheOtherFamilyFallsBackToItsTable) {
  SimScenario scenario = VirtualRig::BuiltIn("itemlist");
  // An item-list ECU reporting a polled-family part number still gets that family's profile.
  scenario.ecus.at(0).partNumber = "21175-0883";
  VirtualRig rig(scenario);
  rig.UntilReady();
  rig.Connect(0);
  rig.Ticks(60);
  EXPECT_EQ(rig.profile.profileCode, "20005");
  EXPECT_EQ(rig.window.ecuId, "21175-0883");
}

TEST(SessionE2e, AnUnsupportedEcuIsReportedAndDisconnected) {
  VirtualRig rig("unsupported");
  rig.UntilReady();
  // The queued Ok answers the unsupported-ECU box. Once it is answered, the session is
  // disconnected and the button reads "Connect" again.
  rig.ui.answers = {MsgAnswer::Ok};
  rig.Connect(0);
  rig.Ticks(30);
  ASSERT_EQ(rig.ui.boxes.size(), 1u);
  const std::string& text = rig.ui.boxes[0].text;
  // Thirty-nine is exactly the length of the expected opening sentence.
  EXPECT_EQ(text.substr(0, 39), "This ECU is not supported at this time,");
  // The message ends its contact line with the ECU's reported ID.
  EXPECT_NE(text.find("yearin an email to: support@tesmar.example\r\n\nECM ID: 21175-9999"),
            std::string::npos);
  EXPECT_EQ(rig.ui.boxes[0].caption, "Attention");
  EXPECT_FALSE(rig.session.ecuConnected);
  EXPECT_EQ(rig.window.connectText, "Connect");
}

TEST(SessionE2e, TroubleCodesSwitchToTheirPageOncePerConnection) {
  VirtualRig rig;
  rig.UntilReady();
  rig.Connect(0);
  rig.Ticks(60);
  // Two codes switch the view to freeze frames on tab 1 and enable clearing.
  EXPECT_EQ(rig.session.dtcCount, 2);
  EXPECT_EQ(rig.window.errorCount, "2");
  EXPECT_EQ(rig.window.shownPage, page::kFreezeFrames);
  EXPECT_EQ(rig.window.selectedTab, 1);
  EXPECT_TRUE(rig.window.clearErrorsEnabled);

  rig.controller.SelectTab(0);  // the user goes back to live data: no second switch
  rig.Ticks(40);
  EXPECT_EQ(rig.window.shownPage, page::kPolledLive);

  rig.controller.ConnectCommand();  // Disconnect
  EXPECT_FALSE(rig.session.ecuConnected);
  rig.UntilReady();
  rig.ui.answers = {MsgAnswer::Yes};  // drop the unsaved recording
  rig.Connect(0);
  // A new connection switches to that page again, so "once" is per connection.
  rig.Ticks(60);
  EXPECT_EQ(rig.window.shownPage, page::kFreezeFrames);
}

TEST(SessionE2e, ALostLinkEndsTheSessionWithItsMessage) {
  VirtualRig rig;
  rig.UntilReady();
  rig.Connect(0);
  rig.Ticks(10);
  rig.ui.answers = {MsgAnswer::Ok};
  // The link is lost 10 ticks into the session, and five ticks are enough for the error box and
  // the disconnect.
  rig.sim->LoseLink();
  rig.Ticks(5);
  ASSERT_EQ(rig.ui.boxes.size(), 1u);
  EXPECT_EQ(rig.ui.boxes[0].text, "Communication error occurred");
  EXPECT_EQ(rig.ui.boxes[0].caption, "Error");
  EXPECT_FALSE(rig.session.ecuConnected);
}

TEST(SessionE2e, AnEcuThatDoesNotAnswerGivesConnectError) {
  SimScenario noEcu = VirtualRig::BuiltIn("polled");
  // With no ECU at all nothing answers, and the FI wording is used.
  noEcu.ecus.clear();
  VirtualRig rig(noEcu);
  rig.UntilReady();
  rig.ui.answers = {MsgAnswer::Ok};
  rig.Connect(0);
  rig.Ticks(10);
  ASSERT_EQ(rig.ui.boxes.size(), 1u);
  EXPECT_EQ(rig.ui.boxes[0].text, "Communication failed to FI ECU");
  EXPECT_FALSE(rig.session.ecuConnected);
}

TEST(SessionE2e, AbsConnectGivesUpWithTheAbsWording) {
  // The scenario keeps its FI ECU despite the variable's name; Connect(1) asks for the ABS family,
  // which nothing answers.
  SimScenario noEcu = VirtualRig::BuiltIn("polled");  // only an FI ECU on the line
  VirtualRig rig(noEcu);
  rig.UntilReady();
  rig.ui.answers = {MsgAnswer::Ok};
  rig.Connect(1);
  // Six seconds in 120 ticks is 50 ms per tick.
  rig.Ticks(120);  // six seconds of attempts at most
  ASSERT_EQ(rig.ui.boxes.size(), 1u);
  EXPECT_EQ(rig.ui.boxes[0].text, "Communication failed to ABS ECU");
  EXPECT_FALSE(rig.session.ecuConnected);
  // Once it has given up, no ABS connect is left pending.
  EXPECT_FALSE(rig.controller.AbsConnectPending());
}

TEST(SessionE2e, AbsConnectRetriesThroughTimingErrors) {
  SimScenario abs = VirtualRig::BuiltIn("abs");
  // Two injected timing errors are retried past within 40 ticks, with no message box.
  abs.faults.tmrErrors = 2;
  VirtualRig rig(abs);
  rig.UntilReady();
  rig.Connect(1);
  rig.Ticks(40);
  EXPECT_TRUE(rig.session.ecuConnected);
  EXPECT_EQ(rig.session.ecuMode, ecu_mode::kAbs);
  ASSERT_EQ(rig.window.tabs.size(), 1u);
  EXPECT_EQ(rig.window.tabs[0].label, "ABS");
  EXPECT_TRUE(rig.ui.boxes.empty());
}

TEST(SessionE2e, AnUnpluggedModuleResetsTheSessionAndIsFoundAgain) {
  VirtualRig rig;
  rig.UntilReady();
  rig.Connect(0);
  rig.Ticks(10);
  rig.sim->Unplug();
  // Three ticks suffice for the unplug to clear the connection, the module state and the hardware
  // field.
  rig.Ticks(3);
  EXPECT_FALSE(rig.session.ecuConnected);
  EXPECT_FALSE(rig.session.moduleOpen);
  EXPECT_EQ(rig.window.hardwareId, "---");
  rig.sim->Plug();
  // Sixty ticks cover the 41-tick wait for the next probe plus the handshake.
  rig.Ticks(60);
  EXPECT_TRUE(rig.session.moduleOpen);
  EXPECT_EQ(rig.window.hardwareId, "200");
}

TEST(SessionE2e, OldFirmwareIsOfferedAnUpdateOncePerRun) {
  VirtualRig rig("oldfw");
  // The queued No declines the update offer that the first handshake raises.
  rig.ui.answers = {MsgAnswer::No};
  rig.UntilReady();
  ASSERT_EQ(rig.ui.boxes.size(), 1u);
  EXPECT_EQ(rig.ui.boxes[0].caption, "Attention");
  EXPECT_EQ(rig.ui.boxes[0].text.substr(0, 36), "The Tesmar firmware must be updated.");
  rig.Connect(0);
  rig.Ticks(10);
  rig.controller.ConnectCommand();  // Disconnect: the handshake runs again
  rig.UntilReady();
  // The handshake after Disconnect makes no second offer, and nothing was updated.
  EXPECT_EQ(rig.ui.boxes.size(), 1u);
  EXPECT_EQ(rig.firmwareUpdates, 0);

  VirtualRig current("polled");
  // With current firmware the handshake offers nothing.
  current.UntilReady();
  EXPECT_TRUE(current.ui.boxes.empty());
}

TEST(SessionE2e, ALanguageChangeRelabelsAndKeepsTheModuleFields) {
  VirtualRig rig;
  rig.UntilReady();
  // One tick after the switch relabels the window and leaves the module fields and Connect as they
  // were.
  rig.texts.ApplyLanguage(LanguageId::German, rig.settings.settings);
  rig.Ticks(1);
  EXPECT_EQ(rig.window.hardwareIdLabel, rig.texts.Text(TX_HARDWARE_ID));
  EXPECT_NE(rig.window.hardwareIdLabel, "Hardware ID:");
  EXPECT_EQ(rig.window.hardwareId, "200");
  EXPECT_EQ(rig.window.hardwareSn, "123456");
  // Tab labels follow the language too.
  EXPECT_EQ(rig.window.tabs.at(2).label, rig.texts.Text(TX_TAB_ERROR_CODES));
  EXPECT_TRUE(rig.window.connectEnabled);
}

}  // namespace
