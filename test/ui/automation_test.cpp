// The automation mode, and through it the program as a person uses it: the scripts in
// test/ui/scripts run against the real windows, offscreen, on virtual time.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "app/instance_lock.h"
#include "automation_fixture.h"
#include "ui/automation_runner.h"
#include "ui/window_names.h"

namespace {

using AutomationTest = AutomationFixture;

// Every line a dump writes for the main window starts with this prefix. The fields are
// tab-separated: window name, control id, kind, a 1 or 0 flag, "-", then the text.
constexpr char kMain[] = "MainWindow\t";

// Searching again from at + 1 lets matches overlap, so Count("aaa", "aa") is 2. An empty part
// matches at every position from 0 to text.size(), giving text.size() + 1.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

TEST(AutomationScriptTest, ParsesEveryCommandAndNamesTheLineOfTheFirstFault) {
  std::vector<AutomationCommand> commands;
  std::string error;
  ASSERT_TRUE(AutomationRunner::Parse(
      "# comment\n\nwait 20\r\nclick 1609   # a picture\ntab 2\ncheck 1341 on\ntype 2006\n"
      "type 2006 25\nselect 2005 Türkçe\nanswer cancel\ndump\ndump out.txt\nshot a b.png\nquit\n",
      commands, error))
      << error;
  ASSERT_EQ(commands.size(), 12u);
  EXPECT_EQ(commands[0].verb, "wait");
  EXPECT_EQ(commands[0].number, 20);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_EQ(commands[1].id, "1609");
  EXPECT_EQ(commands[3].text, "on");
  // A type with only an id leaves the text empty. The next type, with a value, is commands[5].
  EXPECT_EQ(commands[4].text, "");
  EXPECT_EQ(commands[6].text, "Türkçe");
  EXPECT_EQ(commands[9].text, "out.txt");
  // Only the first word after shot is taken apart. The rest stays whole as the file name, space
  // included.
  EXPECT_EQ(commands[10].text, "a b.png");

  const std::pair<const char*, const char*> bad[] = {
      {"wait\n", "1: wait needs a whole number"},
      {"wait 1\nwait -3\n", "2: wait needs"},
      {"click\n", "1: click needs one control id"},
      {"click 1 2\n", "1: click needs one control id"},
      {"check 1341 maybe\n", "1: check needs on or off"},
      {"select 2005\n", "1: select needs the text"},
      {"answer perhaps\n", "1: answer needs yes, no, ok or cancel"},
      {"shot\n", "1: shot needs a file name"},
      {"quit now\n", "1: quit takes nothing"},
      {"\n\nfly 3\n", "3: unknown command \"fly\""},
  };
  for (const auto& [text, message] : bad) {
    // Cleared so that each faulty script is parsed into an empty list.
    commands.clear();
    EXPECT_FALSE(AutomationRunner::Parse(text, commands, error)) << text;
    // rfind with a start of 0 can only match at position 0, so this is a test that the error
    // starts with the message.
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}

TEST_F(AutomationTest, ScriptErrorsEndTheRunWithTwoAndUnansweredBoxesWithThree) {
  // Every run a first run: the Settings window is open after the first tick.
  auto firstRun = [this](const std::string& script, const std::string& simulate = {}) {
    // The settings file is deleted before every run because a run stores it at exit, as later
    // tests read it back.
    std::filesystem::remove(settingsFile);
    return RunScript(script, simulate, 0, true);
  };
  // Exit code 2 marks a script error. The error names the line, 2, and the window the control was
  // looked for in.
  Run run = firstRun("wait 1\nclick 99\ndump\n");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find(":2: no control 99 in SettingsWindow"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");  // nothing after the error ran

  run = firstRun("wait 1\nclick 2\nclick 1\n");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find(":3: control 1 is disabled"), std::string::npos) << run.err;

  run = firstRun("wait 1\ncheck 2006 on\n");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find(":2: control 2006 is not a check box"), std::string::npos) << run.err;

  run = firstRun("wait 1\nselect 2005 Klingon\n");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find(":2: no item \"Klingon\" in list 2005"), std::string::npos) << run.err;

  // The count of tabs in the message lets a script writer see the valid range.
  run = firstRun("wait 1\nclick 2\ntab 7\n");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find(":3: no tab 7 (there are 5)"), std::string::npos) << run.err;

  // A script that fails to parse also ends with code 2.
  run = firstRun("fly\n");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find(":1: unknown command"), std::string::npos) << run.err;

  // RunScript takes a file name as well as inline text. A name that cannot be read gives the same
  // code 2.
  run = RunScript("no_such_script.tsc");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("cannot read the script"), std::string::npos) << run.err;

  // Closing during a session asks about the unsaved recording: no answer queued.
  run = firstRun("wait 1\nclick 2\nwait 100\nclick 1\nwait 60\nclick 2\ndump\n", "polled");
  EXPECT_EQ(run.code, 3);
  EXPECT_NE(run.err.find(":6: a message box with no answer: \"Attention\""), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "");
}

// Scripts and their expected dumps match on these names: every window and page shows its own.
TEST_F(AutomationTest, EveryWindowAndPageIsNamedInTheDumpAsScriptsExpect) {
  // Unlike firstRun, this run keeps a stored settings file.
  ReturningUser();
  // The script passes through every window and page in the table below. The answer yes is queued
  // before the last click 2 so that the box seen in the previous test is answered and the run ends
  // with code 0.
  const Run run = RunScript(
      "wait 100\nclick 10\ndump\nclick 2\nclick 5\ndump\nclick 1\nclick 7\nclick 1609\ndump\n"
      "click 1\nclick 1\nclick 1\nwait 100\ndump\ntab 1\nwait 20\ndump\ntab 2\nwait 20\ndump\n"
      "answer yes\nclick 2\n",
      "polled", 96, true);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::pair<WindowKind, std::string> names[] = {
      {WindowKind::Main, "MainWindow"},
      {WindowKind::Settings, "SettingsWindow"},
      {WindowKind::About, "AboutWindow"},
      {WindowKind::Models, "ModelsWindow"},
      {WindowKind::CablePicture, "CablePictureWindow"},
      {WindowKind::PolledLivePage, "PolledLivePage"},
      {WindowKind::FreezeFramePage, "FreezeFramePage"},
      {WindowKind::ErrorCounterPage, "ErrorCounterPage"},
  };
  // Each kind's dump name must equal the literal, and at least one dump line must start with that
  // name and a tab.
  for (const auto& [kind, name] : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(WindowDumpName(kind), name);
    EXPECT_FALSE(run.Lines(name + "\t").empty());
  }
}

TEST_F(AutomationTest, TheItemListCodePageShowsTheFailuresUntilClearErrors) {
  const Run run = RunScript("item_list_codes.tsc", "itemlist");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string page = "ItemListCodesPage\t";
  EXPECT_TRUE(run.Has(page + "failures.0.0\tlabel\t1\t-\tInjector #1"));
  EXPECT_TRUE(run.Has(page + "failures.1.0\tlabel\t1\t-\tWater Temperature Sensor"));
  // The main window's label 1006 is dumped twice: 2 before the errors are cleared and 0 after.
  const auto counts = run.Lines("MainWindow\t1006\t");
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0], "MainWindow\t1006\tlabel\t1\t-\t2");
  EXPECT_EQ(counts[1], "MainWindow\t1006\tlabel\t1\t-\t0");
  // Only one line for the first failure exists across both dumps, so the second dump no longer
  // lists it.
  EXPECT_EQ(run.Lines(page + "failures.0.0\t").size(), 1u);  // gone from the second dump
}

TEST_F(AutomationTest, TheAbsPageShowsTheCodesUntilClearErrors) {
  const Run run = RunScript("abs_codes.tsc", "abs");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(WindowDumpName(WindowKind::AbsPage), std::string("AbsPage"));
  const auto counts = run.Lines("MainWindow\t1006\t");
  ASSERT_EQ(counts.size(), 2u);
  // The first count only has to be nonzero here; the second must be 0.
  EXPECT_NE(counts[0], "MainWindow\t1006\tlabel\t1\t-\t0");
  EXPECT_EQ(counts[1], "MainWindow\t1006\tlabel\t1\t-\t0");
  EXPECT_FALSE(run.Lines("AbsPage\tcurrent_errors.caption\t").empty());
  // The codes by status, in the first dump only.
  EXPECT_EQ(run.Lines("AbsPage\tcurrent_errors.0.0\t"),
            std::vector<std::string>{"AbsPage\tcurrent_errors.0.0\tlabel\t1\t-\tP5013"});
  EXPECT_EQ(run.Lines("AbsPage\tstored_errors.0.0\t"),
            std::vector<std::string>{"AbsPage\tstored_errors.0.0\tlabel\t1\t-\tP5043"});
}

TEST_F(AutomationTest, TheItemListPagesAreNamedInTheDumpAsScriptsExpect) {
  ReturningUser();
  const Run run =
      RunScript("wait 100\nclick 1\nwait 100\ndump\ntab 1\nwait 40\ndump\n", "itemlist", 96, true);
  ASSERT_EQ(run.code, 0) << run.err;
  for (const auto& [kind, name] :
       {std::pair{WindowKind::ItemListLivePage, std::string("ItemListLivePage")},
        std::pair{WindowKind::ItemListCodesPage, std::string("ItemListCodesPage")}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(WindowDumpName(kind), name);
    EXPECT_FALSE(run.Lines(name + "\t").empty());
  }
}

TEST_F(AutomationTest, AFirstRunOpensTheSettingsWindowOverTheStartUpDefaults) {
  const Run run = RunScript("first_run.tsc");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.Has("SettingsWindow\tcaption\twindow\t1\t-\tSettings"));
  EXPECT_TRUE(run.Has("SettingsWindow\t2005\tcombo\t1\t-\tEnglish"));
  EXPECT_TRUE(run.Has("SettingsWindow\t2006\tedit\t1\t-\t5"));
  EXPECT_TRUE(run.Has("SettingsWindow\t2007\tcombo\t1\t-\tYellow"));
  for (const char* line :
       {"caption\twindow\t1\t-\tTesmar motorcycles, ATVs and Jet-Skis V2.0.3.2",
        "1\tbutton\t0\t-\tConnect", "6\tbutton\t0\t-\tClear errors", "3\tbutton\t0\t-\tSave As...",
        "11\tbutton\t0\t-\tGraph view", "1466\tbutton\t0\t-\tPrint",
        "4\tbutton\t0\t-\tOpen...",  // nothing opens a recording yet
        "1060\tslider\t0\t-\t0", "5\tbutton\t1\t-\tAbout", "1008\tlabel\t1\t-\t---",
        "1012\tlabel\t1\t-\t---",
        "1001\ttab\t1\t-\t[Engine]|ABS|Error codes|Error times|Active tests",
        "1313\tlabel\t1\t-\tTime: 0.00  sec"}) {
    // The trailing "\n" stops a longer value from matching. A count of 2 means the line is
    // unchanged in both dumps of the script.
    EXPECT_EQ(Count(run.out, std::string(kMain) + line + "\n"), 2) << line;
  }
  // All 22 Settings lines come from one dump, so the window is closed before the second.
  EXPECT_EQ(run.Lines("SettingsWindow").size(), 22u);  // in the first dump only
  const std::string stored = ReadBytes(settingsFile);
  // The stored file writes bytes as escapes, so the test searches for the backslash sequence as
  // plain text.
  EXPECT_NE(stored.find("Language=\\x01"), std::string::npos) << stored;
  EXPECT_NE(stored.find("HLColor=122"), std::string::npos) << stored;
}

TEST_F(AutomationTest, ASecondInstanceRunsOffline) {
  // The lock stays held until the end of the test, so the program run by the script finds it
  // taken.
  InstanceLock first(InstanceLock::DefaultFile());
  ASSERT_TRUE(first.TryAcquire());
  ReturningUser();
  const Run run = RunScript("offline.tsc", "polled");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.Has(std::string(kMain) + "1008\tlabel\t1\t-\tOffline mode"));
  EXPECT_TRUE(run.Has(std::string(kMain) + "1010\tlabel\t1\t-\tOffline mode"));
  // An empty prefix matches every line sent, so an empty result means nothing was sent.
  EXPECT_TRUE(Sent("").empty());  // not one report to the module
}

// A shot shows the window as the user sees it: the layout has settled, and the live page's
// Russian captions have grown the window as much as a later tab switch does.
TEST_F(AutomationTest, AShotShowsTheWindowWithItsLayoutSettled) {
  ReturningUser('\x02');
  // Both shots go into the fixture's folder. The script shows tab 2 and returns to tab 0 before
  // taking the second.
  const std::string first = (folder.Path() / "first.png").string();
  const std::string later = (folder.Path() / "later.png").string();
  const Run run =
      RunScript("wait 100\nshot " + first + "\ntab 2\nwait 5\ntab 0\nwait 5\nshot " + later + "\n",
                "polled", 96, true);
  ASSERT_EQ(run.code, 0) << run.err;
  const QImage settled(QString::fromStdString(later));
  ASSERT_FALSE(settled.isNull());
  EXPECT_GT(settled.width(), 1040);  // the window's first size squeezes the captions
  // Equal sizes prove the first shot was already taken at the grown size.
  EXPECT_EQ(QImage(QString::fromStdString(first)).size(), settled.size());
}

TEST_F(AutomationTest, TheDisplayScaleFollowsTheDpiBands) {
  ReturningUser();
  // The pairs sit on both sides of each band edge: 96 to 119 give 206, 120 to 143 give 210, 144 to
  // 200 give 211, and from 201 the bitmap is 206 again.
  const std::pair<int, const char*> cases[] = {
      {96, "206"},  {119, "206"}, {120, "210"}, {143, "210"}, {144, "211"},
      {191, "211"}, {192, "211"}, {200, "211"}, {201, "206"}, {250, "206"}};
  for (const auto& [dpi, bitmap] : cases) {
    // The third argument is the dpi the run is given.
    const Run run = RunScript("models_thumbnail.tsc", {}, dpi);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(run.Has(std::string("ModelsWindow\t1606\tpicture\t1\t-\tbitmap ") + bitmap))
        << dpi << " dpi";
  }
}

TEST_F(AutomationTest, ALanguageChangeRelabelsTheMainWindowWithTheVersionOnce) {
  const Run run = RunScript("language_change.tsc");
  ASSERT_EQ(run.code, 0) << run.err;
  const auto captions = run.Lines(std::string(kMain) + "caption\t");
  // One caption line per dump is expected, and none may carry the version twice after a relabel.
  ASSERT_EQ(captions.size(), 3u);
  for (const std::string& caption : captions) {
    EXPECT_EQ(Count(caption, "V2.0.3.2"), 1) << caption;
  }
  // The window opened again shows what was chosen.
  EXPECT_TRUE(run.Has("SettingsWindow\t2005\tcombo\t1\t-\tGerman"));
  EXPECT_TRUE(run.Has("SettingsWindow\t2003\tcombo\t1\t-\tpsig"));
  // The language is stored at exit: German is 9, stored as the character 10 (a line feed).
  EXPECT_NE(ReadBytes(settingsFile).find("Language=\\n"), std::string::npos);
}

TEST_F(AutomationTest, DecliningTheExitQuestionKeepsTheSessionThenYesStopsTheModule) {
  const Run run = RunScript("exit_declined.tsc", "polled");
  ASSERT_EQ(run.code, 0) << run.err;
  // A dump writes a message box as a "message" line with its title and its text. The line feed and
  // carriage return in the text are written as escapes.
  EXPECT_TRUE(
      run.Has("message\tAttention\tLast session was not saved!\\n\\rWould you like to continue?"));
  EXPECT_TRUE(run.Has(std::string(kMain) + "1\tbutton\t1\t-\tDisconnect"));
  EXPECT_TRUE(run.Has(std::string(kMain) + "1012\tlabel\t1\t-\t21175-0883"));
  // Each line Sent returns starts with a number that stoll reads, and the list is searched from
  // its back.
  const auto stops = Sent("53746f70");  // "Stop"
  ASSERT_FALSE(stops.empty());
  // The only "Stop" after the session began is the one of the exit.
  const auto lists = Sent("4c697374");
  ASSERT_FALSE(lists.empty());
  // max(a, b) equals a only when a >= b. So the last Stop must come no earlier than the last List.
  // For example, Stop at 9000 with List at 8000 passes; List at 9500 fails.
  EXPECT_EQ(std::stoll(stops.back()), std::max(std::stoll(stops.back()), std::stoll(lists.back())));
}

TEST_F(AutomationTest, ClearErrorsAnsweredNoSendsNothing) {
  const Run run = RunScript("clear_errors_declined.tsc", "abs");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.Has("message\tAttention\tError codes will be cleared. Continue?"));
  EXPECT_TRUE(run.Has(std::string(kMain) + "1012\tlabel\t1\t-\t16082-0031"));
  // Neither of these two List payloads may be sent once clear errors is answered no.
  EXPECT_TRUE(Sent("4c697374"
                   "3035"
                   "040404040404")
                  .empty() &&
              Sent("4c697374"
                   "7435"
                   "040404040404")
                  .empty());
  // This pattern is also the one the next test waits for after a confirmed clear, so it must be
  // absent from every List sent here.
  for (const std::string& line : Sent("4c697374")) {
    EXPECT_EQ(line.find("0404040404040000"), std::string::npos) << line;
  }
}

TEST_F(AutomationTest, AbsClearErrorsSendsTheSixSlotListThenTheAbsList) {
  const Run run = RunScript("clear_errors_abs.tsc", "abs");
  ASSERT_EQ(run.code, 0) << run.err;
  long long clearAt = -1;
  long long againAt = -1;
  for (const std::string& line : Sent("4c697374")) {  // "List"
    // The payload is taken as the 16 hex characters that start 14 characters past the end of " OUT
    // ". If " OUT " sits at position p, the slice starts at p + 19.
    const std::string list = line.substr(line.find(" OUT ") + 5 + 14, 16);
    if (list == "0404040404040000") {
      clearAt = std::stoll(line);
    } else if (clearAt >= 0 && againAt < 0 && list == "0201050505000000") {
      againAt = std::stoll(line);
    }
  }
  ASSERT_GE(clearAt, 0);
  // The two payloads must lie exactly 2000 apart in the number each line starts with.
  EXPECT_EQ(againAt - clearAt, 2000);
}

TEST_F(AutomationTest, Pictures1609And1613OpenCableC4) {
  const Run run = RunScript("models_c4.tsc");
  ASSERT_EQ(run.code, 0) << run.err;
  // Each of the two pictures opens the same cable window, so its caption and bitmap appear twice.
  EXPECT_EQ(Count(run.out, "CablePictureWindow\tcaption\twindow\t1\t-\tvia cable C4 (*)\n"), 2);
  EXPECT_EQ(Count(run.out, "CablePictureWindow\t2301\tpicture\t1\t-\tbitmap 202\n"), 2);
  EXPECT_EQ(Count(run.out, "ModelsWindow\tcaption\twindow\t1\t-\tModels\n"), 2);
  EXPECT_TRUE(run.Lines("ModelsWindow").size() > 20u);
  // After both windows closed, only the main window is left.
  const std::string last = run.out.substr(run.out.rfind("MainWindow\tcaption"));
  EXPECT_EQ(last.find("ModelsWindow"), std::string::npos);
  EXPECT_EQ(last.find("CablePictureWindow"), std::string::npos);
}

TEST_F(AutomationTest, FaqOpensTheGermanDocumentAndIsSilentWithoutIt) {
  const std::filesystem::path install = folder.Path() / "install";
  WriteBytes(install / "FAQ_Tesmar_de.pdf", "%PDF-1.4");
  WriteBytes(install / "FAQ_Tesmar_en.pdf", "%PDF-1.4");
  // The extra line points the program at the folder made above. The trailing "/" is why the
  // expected path joins with a single "/". Per the stored-language note further up, '\x0A' is
  // German.
  ReturningUser('\x0A', "InstallDir=" + install.string() + "/\n");
  Run run = RunScript("faq.tsc");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.Has("open\t" + install.string() + "/FAQ_Tesmar_de.pdf")) << run.out;

  // With the German file gone, the English file still exists. Yet nothing is opened and no message
  // comes up, so there is no fallback to another language.
  std::filesystem::remove(install / "FAQ_Tesmar_de.pdf");
  run = RunScript("faq.tsc");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.Lines("open").empty());
  EXPECT_TRUE(run.Lines("message").empty());
}

TEST_F(AutomationTest, TheHighlightingPeriodFieldAndTheColourSwitch) {
  const Run run = RunScript("settings_period.tsc");
  ASSERT_EQ(run.code, 0) << run.err;
  const auto period = run.Lines("SettingsWindow\t2006\t");
  const auto colour = run.Lines("SettingsWindow\t2007\t");
  // The script makes three dumps; the same index in both lists belongs to the same dump.
  ASSERT_EQ(period.size(), 3u);
  ASSERT_EQ(colour.size(), 3u);
  EXPECT_EQ(period[0], "SettingsWindow\t2006\tedit\t1\t-\t10");
  EXPECT_EQ(colour[0], "SettingsWindow\t2007\tcombo\t1\t-\tPink");
  EXPECT_EQ(period[1], "SettingsWindow\t2006\tedit\t1\t-\t0");
  // With a period of 0 the colour combo shows White and carries 0 in the flag field. A period of 3
  // brings back 1 and Yellow.
  EXPECT_EQ(colour[1], "SettingsWindow\t2007\tcombo\t0\t-\tWhite");
  EXPECT_EQ(period[2], "SettingsWindow\t2006\tedit\t1\t-\t3");
  EXPECT_EQ(colour[2], "SettingsWindow\t2007\tcombo\t1\t-\tYellow");
}

TEST_F(AutomationTest, SettingsOkWithoutAChangeLeavesTheStoredSettingsAsTheyWere) {
  ReturningUser();
  // A plain quit first brings the settings file to the state a run leaves, so the comparison below
  // is against that state.
  ASSERT_EQ(RunScript("quit.tsc").code, 0);
  const std::string untouched = ReadBytes(settingsFile);
  ASSERT_EQ(RunScript("settings_ok.tsc").code, 0);
  // The comparison is byte for byte: confirming Settings without a change rewrites nothing.
  EXPECT_EQ(ReadBytes(settingsFile), untouched);
  ASSERT_EQ(RunScript("settings_change.tsc").code, 0);
  // A change, by contrast, writes the Settings entry anew.
  EXPECT_NE(ReadBytes(settingsFile).find("Settings=\\x01\\x01\\x04"), std::string::npos);
}

}  // namespace
