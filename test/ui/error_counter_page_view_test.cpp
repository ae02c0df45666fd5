/*
 * Tests the error-counter page view, first against the page object and then through a script run
 * on the virtual vehicle. The fixture sends a module link over a scripted HID backend and a
 * virtual clock, and applies a language. It ticks the page once before it builds the view. Tests
 * find widgets by their control id, feed ECU replies into the link, tick the page and count what
 * Refresh redraws.
 */
#include "ui/error_counter_page_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "automation_fixture.h"
#include "base/virtual_clock.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "settings/settings.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"
#include "ui/control_id.h"
#include "ui/live_text.h"

namespace {

class CounterView : public testing::Test {
 protected:
  void SetUp() override {
    // The language is applied and the page ticked before the view is made, so the view's first
    // build already finds captions and values.
    texts.ApplyLanguage(LanguageId::English, settings.settings);
    page.Tick();
    view = std::make_unique<ErrorCounterPageView>(page);
  }

  // The widget named by a control id ("52", "52.value").
  QWidget* Control(const QString& id) const {
    // The search is linear and the first widget with the id wins. When none matches, the test is
    // marked failed and null comes back.
    for (QWidget* w : view->findChildren<QWidget*>()) {
      if (ControlIdOf(w) == id) {
        return w;
      }
    }
    ADD_FAILURE() << "no control " << id.toStdString();
    return nullptr;
  }
  QString Caption(const QString& id) const { return qobject_cast<QLabel*>(Control(id))->text(); }
  QString Value(const QString& id) const {
    return qobject_cast<LiveText*>(Control(id + ".value"))->Text();
  }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  // Members are built in declaration order, so bus, ui, session and clock exist before the link,
  // and the link before the page.
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  PersistedState settings;
  CounterTexts counters;
  bool replaying = true;
  // The page reads replaying through the lambda at each call, so changing the field later takes
  // effect without a new page.
  ErrorCounterPage page{session, link, texts, counters, [this] { return replaying; }};
  std::unique_ptr<ErrorCounterPageView> view;
};

TEST_F(CounterView, ShowsEveryCounterRowAndRedrawsOnlyTheRowsThatChanged) {
  EXPECT_EQ(view->findChildren<LiveText*>().size(), 67);
  EXPECT_EQ(WindowClassOf(Control("39")), "ErrorCounterPage");
  EXPECT_EQ(Caption("39"), "Throttle sensor failure");
  EXPECT_EQ(Caption("52"), "Injector 1# failure");
  EXPECT_EQ(Caption("185"), "ISC Stepper Motor Failure");
  EXPECT_EQ(Caption("185.unit"), "time(s)");
  EXPECT_EQ(Value("52"), "---");
  // Refresh returns the number of rows it redrew, and nothing has changed since the view was
  // built.
  EXPECT_EQ(view->Refresh(), 0);

  // One reply carries a single counter, so only row 52 changes; row 53 keeps "---" and a second
  // Refresh redraws none.
  link.SetInputReport(EcuReply(0x11, {0x61, 52, 3}));
  page.Tick();
  EXPECT_EQ(view->Refresh(), 1);
  EXPECT_EQ(Value("52"), "3");
  EXPECT_EQ(Value("53"), "---");
  EXPECT_EQ(view->Refresh(), 0);

  texts.ApplyLanguage(LanguageId::Czech, settings.settings);
  page.Tick();
  // A language switch redraws all 67 rows, yet the value already read stays.
  EXPECT_EQ(view->Refresh(), 67);
  EXPECT_EQ(Caption("52").toStdString(), texts.Text(TX_ET_INJECTOR_1));
  EXPECT_EQ(Value("52"), "3");
}

using CounterScript = AutomationFixture;

TEST_F(CounterScript, ErrorTimesOnTheVirtualVehicleDumpsItsCounts) {
  const Run run = RunScript("error_times.tsc", "polled");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string row = "ErrorCounterPage\t";
  EXPECT_TRUE(run.Has("MainWindow\t1001\ttab\t1\t-\tEngine|Error codes|[Error times]|Active tests"))
      << run.out;
  EXPECT_TRUE(run.Has(row + "52\tlabel\t1\t-\tInjector 1# failure"));
  EXPECT_TRUE(run.Has(row + "52.value\tlabel\t1\t-\t3"));
  EXPECT_TRUE(run.Has(row + "52.unit\tlabel\t1\t-\ttime(s)"));
  EXPECT_TRUE(run.Has(row + "42.value\tlabel\t1\t-\t2"));
  EXPECT_TRUE(run.Has(row + "39.value\tlabel\t1\t-\t0"));
  EXPECT_TRUE(run.Has(row + "117.value\tlabel\t1\t-\t---")) << "refused";
  EXPECT_TRUE(run.Has(row + "161.value\tlabel\t1\t-\t---")) << "never answered";
  // Expects 201 lines, three times the 67 value widgets counted in the view test.
  EXPECT_EQ(run.Lines(row).size(), 3u * 67u);
}

}  // namespace
