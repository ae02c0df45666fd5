/*
 * Tests the active-test page view: the captions and Start buttons laid out in the columns of
 * kActiveTestLayout, enabling by the connection, the request each button sends, the window dump,
 * relabelling and dark-theme screenshots. The fixture opens a scripted HID module, so button
 * clicks land in bus.writes. The last test runs a whole program script against the simulated
 * module and reads its trace through Sent, matched against RoutineFrame.
 */
#include "ui/active_test_page_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <string>
#include <utility>

#include "automation_fixture.h"
#include "base/virtual_clock.h"
#include "base/virtual_scheduler.h"
#include "lang/text_table.h"
#include "link/hid_device.h"
#include "link/module_link.h"
#include "screenshots.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"
#include "ui/control_id.h"
#include "ui/theme.h"
#include "ui/window_dump.h"

namespace {

// "Comm24" and a routine frame to the FI ECU: length, format, target, source, 3 bytes.
std::string RoutineFrame(const char* service, const char* routine) {
  // Appends the service, the byte 81 and the routine, all in hex, to the fixed prefix, so
  // RoutineFrame("31", "cc") ends in "3181cc"; Sent matches trace payloads that start with the
  // result.
  return std::string("436f6d6d3234088011f103") + service + "81" + routine;
}

class ActiveTestView : public testing::Test {
 protected:
  void SetUp() override {
    // The interface must be added before OpenModule looks for these ids, and a failed open ends
    // SetUp.
    bus.AddInterface(0, kModuleVendorId, kModuleProductId);
    ASSERT_TRUE(link.OpenModule(kModuleVendorId, kModuleProductId));
    texts.ApplyLanguage(LanguageId::English, UserSettings{});
    session.ecuMode = ecu_mode::kFiPolled;
    session.currentPage = page::kActiveTests;
    page.Tick();
    view = std::make_unique<ActiveTestPageView>(page);
  }

  void Connect(bool connected) {
    // The tick makes the page see the new state before the next Refresh.
    session.ecuConnected = connected;
    page.Tick();
  }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  VirtualScheduler scheduler{clock};
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  ActiveTestPage page{session, link, texts, clock, scheduler, ui};
  std::unique_ptr<ActiveTestPageView> view;
};

// Where each test sits: its column (by the caption's left edge) and its row within the column.
TEST_F(ActiveTestView, LaysTheTestsOutInThreeColumnsOfCaptionAndStart) {
  view->resize(view->sizeHint().expandedTo(QSize(1000, 300)));
  // Showing the view and processing events lets the layout set the widgets' geometry before it is
  // read.
  view->show();
  QApplication::processEvents();
  std::array<int, kActiveTestColumns> left{};
  for (std::size_t column = 0; column < kActiveTestColumns; ++column) {
    int top = -1;
    for (const std::uint16_t index : kActiveTestLayout[column]) {
      // A zero index ends a column's entries.
      if (index == 0) {
        break;
      }
      // Test indices run consecutively from kActiveTests[0].index, and the assert catches a gap in
      // the table.
      const std::size_t i = index - kActiveTests[0].index;
      ASSERT_EQ(kActiveTests[i].index, index);
      SCOPED_TRACE(kActiveTests[i].index);
      const QLabel* caption = view->Caption(i);
      const QPushButton* start = view->StartButton(i);
      // The first caption of a column sets its left edge; top starts at -1 so that each later
      // caption must sit lower.
      if (top < 0) {
        left[column] = caption->x();
      }
      EXPECT_EQ(caption->x(), left[column]);
      EXPECT_GT(caption->y(), top);
      top = caption->y();
      // The button to the caption's right, on its line.
      EXPECT_GE(start->x(), caption->x() + caption->width());
      // Centres within 4 pixels of each other count as the same line.
      EXPECT_LT(std::abs(start->geometry().center().y() - caption->geometry().center().y()), 4);
    }
  }
  EXPECT_LT(left[0], left[1]);
  EXPECT_LT(left[1], left[2]);
  EXPECT_EQ(view->Caption(0)->text(), "Injector #1 Test");
  EXPECT_EQ(view->Caption(kActiveTestCount - 1)->text(), "Air Intake Solenoid Valve test");
  EXPECT_EQ(view->StartButton(0)->text(), "Start");
}

TEST_F(ActiveTestView, TheConnectionEnablesTheButtonsAndOnlyChangesRedraw) {
  const auto enabledCount = [this] {
    int n = 0;
    for (std::size_t i = 0; i < kActiveTestCount; ++i) {
      n += view->StartButton(i)->isEnabled() ? 1 : 0;
    }
    return n;
  };
  // Nothing has changed since the view was built, so Refresh gives false and every button is
  // disabled.
  EXPECT_FALSE(view->Refresh());
  EXPECT_EQ(enabledCount(), 0);
  Connect(true);
  EXPECT_TRUE(view->Refresh());
  EXPECT_EQ(enabledCount(), static_cast<int>(kActiveTestCount));
  // A tick without a change must not cause a redraw.
  page.Tick();
  EXPECT_FALSE(view->Refresh());
  Connect(false);
  EXPECT_TRUE(view->Refresh());
  EXPECT_EQ(enabledCount(), 0);
}

TEST_F(ActiveTestView, EachStartButtonStartsItsOwnRoutine) {
  Connect(true);
  view->Refresh();
  for (const ActiveTest& test : kActiveTests) {
    SCOPED_TRACE(test.index);
    // Each button is found by its control id, and the writes are cleared first so that the front
    // one is this click's request.
    auto* button =
        qobject_cast<QPushButton*>(FindControl(view.get(), QString::number(test.controlId)));
    ASSERT_NE(button, nullptr);
    bus.writes.clear();
    button->click();
    EXPECT_EQ(page.CurrentTest(), test.index);
    ASSERT_FALSE(bus.writes.empty());
    const HidReport& request = bus.writes.front();
    EXPECT_EQ(request[12], 0x31);  // routine start
    EXPECT_EQ(request[14], test.routine);
  }
}

TEST_F(ActiveTestView, ADisabledButtonStartsNothing) {
  // Without Connect the buttons stay disabled, and a disabled QPushButton emits no click, so no
  // test starts and nothing is written.
  auto* button = qobject_cast<QPushButton*>(FindControl(view.get(), "1342"));
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(page.CurrentTest(), 0);
  EXPECT_TRUE(bus.writes.empty());
}

TEST_F(ActiveTestView, EveryCaptionAndButtonTakesPartInAWindowDump) {
  Connect(true);
  view->Refresh();
  const QStringList lines = DumpControls(view.get());
  const auto has = [&lines](const QString& line) { return lines.contains(line); };
  for (const auto& [id, kind, text] :
       {std::tuple{"1342", "button", "Start"},
        std::tuple{"1342.caption", "label", "Injector #1 Test"},
        std::tuple{"1346.caption", "label", "Fuel Pump Test"},
        std::tuple{"1386", "button", "Start"},
        std::tuple{"1386.caption", "label", "Air Intake Solenoid Valve test"}}) {
    SCOPED_TRACE(id);
    // Dump lines hold the page, id, kind, 1, - and the text, separated by tabs.
    EXPECT_TRUE(has(QString("ActiveTestPage\t%1\t%2\t1\t-\t%3").arg(id, kind, text)))
        << lines.join('\n').toStdString();
  }
}

TEST_F(ActiveTestView, ALanguageChangeRelabels) {
  texts.ApplyLanguage(LanguageId::German, UserSettings{});
  page.Tick();
  EXPECT_TRUE(view->Refresh());
  // These checks only require the German texts to differ from English and not be empty.
  EXPECT_NE(view->Caption(0)->text(), "Injector #1 Test");
  EXPECT_FALSE(view->Caption(0)->text().isEmpty());
  EXPECT_FALSE(view->StartButton(0)->text().isEmpty());
}

// Pictures of the page in the dark look, English and German, for a person to look at.
using ActiveTestViewScreenshots = ActiveTestView;

TEST_F(ActiveTestViewScreenshots, WritesPageForReview) {
  const QString oldStyle = QApplication::style()->name();
  const QPalette oldPalette = QApplication::palette();
  ApplyDarkTheme(*qApp);
  // Connecting once, before the loop, makes the pictures show enabled buttons.
  Connect(true);
  for (const auto& [language, name] : {std::pair{LanguageId::English, "active_tests.png"},
                                       std::pair{LanguageId::German, "active_tests_de.png"}}) {
    SCOPED_TRACE(name);
    texts.ApplyLanguage(language, UserSettings{});
    page.Tick();
    // The view is built after the tick, so each picture has that language's texts.
    ActiveTestPageView themed(page);
    themed.resize(std::max(themed.sizeHint().width(), 1000), themed.sizeHint().height());
    const QString file = ScreenshotFolder("pages").filePath(name);
    QFile::remove(file);
    EXPECT_TRUE(themed.grab().save(file));
    EXPECT_TRUE(IsPicture(file));
  }
  QApplication::setStyle(oldStyle);
  QApplication::setPalette(oldPalette);
}

using ActiveTestsScript = AutomationFixture;

TEST_F(ActiveTestsScript, TheRunningMessageIsAnsweredAndTheStopReachesTheModule) {
  // Naming the "polled" scenario turns on simulation and writes the trace that Sent reads.
  const Run run = RunScript("active_tests.tsc", "polled");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string page = "ActiveTestPage\t";
  EXPECT_TRUE(run.Has(page + "1342\tbutton\t1\t-\tStart")) << run.out;
  EXPECT_TRUE(run.Has(page + "1342.caption\tlabel\t1\t-\tInjector #1 Test"));
  // Exactly one message box must appear, and its text must mention the running test; the ASSERT
  // keeps front() off an empty list.
  EXPECT_EQ(run.Lines("message\t").size(), 1U) << run.out;
  ASSERT_FALSE(run.Lines("message\t").empty());
  EXPECT_NE(run.Lines("message\t").front().find("is running"), std::string::npos);
  // One frame with service 31 and one with service 32 for routine cc must each be sent exactly
  // once.
  EXPECT_EQ(Sent(RoutineFrame("31", "cc")).size(), 1U);
  EXPECT_EQ(Sent(RoutineFrame("32", "cc")).size(), 1U);
}

}  // namespace
