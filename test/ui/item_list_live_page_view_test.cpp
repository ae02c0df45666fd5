/*
 * Tests the item-list live page view against a real ItemListLivePage that is fed through a
 * ModuleLink over a scripted HID backend. The fixture ticks the page once and then builds the view
 * from it. Connect fills in the session and profile so that the page offers the rows in kMaskA.
 * Deliver packs (item, value) pairs into one input report and ticks the page. The tests check what
 * Refresh returns and what the checkboxes, value/unit labels and the two buttons show. One test
 * writes English and Russian screenshots, and the last runs an automation script, then checks its
 * control dump and the last item list sent to the module.
 */
#include "ui/item_list_live_page_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QStyle>

#include "automation_fixture.h"
#include "base/virtual_clock.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "screenshots.h"
#include "settings/settings.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"
#include "ui/live_text.h"
#include "ui/theme.h"

namespace {

// "10020" offers these.
constexpr char kMaskA[] = "1111111011111100111111100000000000000011111110";

// Members are built in declaration order, so bus, ui, session and clock exist before link, and
// everything the page takes exists before the page.
class ItemListView : public testing::Test {
 protected:
  // The page is ticked before the view is built, so the view's first state is the page's
  // disconnected state: greyed values, disabled boxes and buttons.
  void SetUp() override {
    settings.highlightColor = 0x00FF00;  // green
    texts.ApplyLanguage(LanguageId::English, settings.settings);
    page.Tick();
    view = std::make_unique<ItemListLivePageView>(page);
    boxes = view->findChildren<QCheckBox*>();
    labels = view->findChildren<LiveText*>();  // value and unit of slot 0, of slot 1, ...
    // Any button whose text is not "Select All" is stored as the unselect button, so with more
    // than two buttons the last one found would win.
    for (QPushButton* button : view->findChildren<QPushButton*>()) {
      (button->text() == "Select All" ? selectAll : unselectAll) = button;
    }
  }

  // One Tick after setting the connected session, the item-list mode and page, and profile "10020"
  // with its mask lets the page take up the connection.
  void Connect() {
    session.ecuConnected = true;
    session.ecuMode = ecu_mode::kFiItemList;
    session.listedPage = PollingList::kItemListLive;
    session.currentPage = page::kItemListLive;
    profile.profileCode = "10020";
    profile.parameterMask = kMaskA;
    page.Tick();
  }

  // One report of (item, value) pairs, as the module sends them.
  void Deliver(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> pairs) {
    HidReport report{};
    std::size_t j = 0;
    for (const auto& [item, value] : pairs) {
      // The j-th pair goes j bytes past each base offset, so the items and their values form two
      // parallel runs in the report.
      report[kItemNumberByte + j] = item;
      report[kItemValueByte + j] = value;
      ++j;
    }
    // The report is marked pending before the Tick, so the page reads it on that same tick.
    link.SetInputReport(report);
    link.MarkReportPending();
    page.Tick();
  }

  // Labels alternate value and unit by slot, so slot 3's unit is labels[7].
  LiveText* Value(int slot) const { return labels[2 * slot]; }
  LiveText* Unit(int slot) const { return labels[2 * slot + 1]; }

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
  ItemListLivePage page{session, link, texts, profile, settings, live, graph};
  std::unique_ptr<ItemListLivePageView> view;
  QList<QCheckBox*> boxes;
  QList<LiveText*> labels;
  QPushButton* selectAll = nullptr;
  QPushButton* unselectAll = nullptr;
};

TEST_F(ItemListView, ShowsThePageStateAndRedrawsOnlyChangedRows) {
  ASSERT_EQ(boxes.size(), 46);
  ASSERT_EQ(labels.size(), 92);
  ASSERT_NE(selectAll, nullptr);
  ASSERT_NE(unselectAll, nullptr);
  EXPECT_EQ(boxes[0]->text(), "Engine Speed");
  EXPECT_EQ(boxes[45]->text(), "Coefficients when Accelerated and Decelerated");
  EXPECT_EQ(Value(0)->Text(), "---");
  EXPECT_EQ(Unit(0)->Text(), "RPM");
  EXPECT_EQ(Unit(3)->Text(), QString::fromUtf8("°C"));
  EXPECT_EQ(Unit(9)->Text(), QString::fromUtf8("µs"));
  EXPECT_EQ(Unit(8)->Text(), "");
  EXPECT_EQ(Value(0)->Colour(), QColor(80, 80, 80));
  EXPECT_FALSE(boxes[0]->isEnabled());
  EXPECT_FALSE(selectAll->isEnabled());
  // Nothing has changed since the view was built, so Refresh reports 0.
  EXPECT_EQ(view->Refresh(), 0);

  Connect();
  view->Refresh();
  EXPECT_TRUE(boxes[0]->isChecked());
  EXPECT_FALSE(boxes[7]->isEnabled());  // no oil temperature on "10020"
  EXPECT_TRUE(selectAll->isEnabled());
  // A second Tick with no new report changes nothing, so the following Refresh returns 0 again.
  page.Tick();
  EXPECT_EQ(view->Refresh(), 0);

  // Item 7 with byte 80 shows as "2500" in slot 0, Engine Speed, and one Refresh reports 1; the
  // fresh value takes the green highlight from settings while its unit stays white.
  Deliver({{7, 80}});
  EXPECT_EQ(view->Refresh(), 1);
  EXPECT_EQ(Value(0)->Text(), "2500");
  EXPECT_EQ(Value(0)->Colour(), QColor(0, 255, 0));
  EXPECT_EQ(Unit(0)->Colour(), QColor(255, 255, 255));
}

TEST_F(ItemListView, ClicksReachThePage) {
  Connect();
  view->Refresh();
  // Unticking slot 1 writes '0' at index 1 of the page's selection and greys both labels of that
  // row.
  boxes[1]->click();
  EXPECT_EQ(page.Selection()[1], '0');
  EXPECT_EQ(Value(1)->Colour(), QColor(80, 80, 80));
  EXPECT_EQ(Unit(1)->Colour(), QColor(80, 80, 80));
  // A box the profile does not offer stays unticked, whatever it showed at the click.
  boxes[7]->setEnabled(true);
  boxes[7]->click();
  EXPECT_FALSE(boxes[7]->isChecked());
  EXPECT_EQ(page.Selection()[7], '0');

  unselectAll->click();
  for (QCheckBox* box : boxes) {
    EXPECT_FALSE(box->isChecked());
  }
  selectAll->click();
  // After Select All the selection equals the profile mask exactly, so items the profile does not
  // offer stay '0'.
  EXPECT_EQ(page.Selection(), kMaskA);
  EXPECT_TRUE(boxes[1]->isChecked());
}

// Pictures of the page in the dark look, in English and Russian, for a person to look at.
using ItemListViewScreenshots = ItemListView;

TEST_F(ItemListViewScreenshots, WritesPageForReview) {
  // ApplyDarkTheme changes the whole application, so the style and palette are saved here and
  // restored after the loop for the tests that follow.
  const QString oldStyle = QApplication::style()->name();
  const QPalette oldPalette = QApplication::palette();
  ApplyDarkTheme(*qApp);
  for (const auto& [language, name] : {std::pair{LanguageId::English, "itemListLive_en.png"},
                                       std::pair{LanguageId::Russian, "itemListLive_ru.png"}}) {
    SCOPED_TRACE(name);
    texts.ApplyLanguage(language, settings.settings);
    // A fresh view is built after each language change, so its texts are in that language.
    ItemListLivePageView themed(page);
    Connect();
    Deliver({{7, 48}, {2, 40}, {3, 206}, {4, 120}, {5, 90}, {6, 205}, {8, 171}, {13, 0x10}});
    Deliver({{14, 1}, {15, 0x80}, {16, 1}, {17, 0x60}, {18, 35}, {19, 36}, {21, 40}, {255, 2}});
    Deliver({{1, 161}, {96, 200}, {97, 190}, {102, 128}, {105, 30}, {106, 29}, {32, 1}});
    // After 400 ticks the earlier values have lost their highlight, and the single delivery that
    // follows leaves exactly one value lit in the picture.
    for (int i = 0; i < 400; ++i) {
      page.Tick();  // no longer lit
    }
    Deliver({{7, 50}});
    themed.Refresh();
    themed.findChildren<QCheckBox*>()[2]->click();  // one unticked row
    themed.resize(themed.sizeHint());
    const QString file = ScreenshotFolder("pages").filePath(name);
    // The old file is removed first, so IsPicture cannot pass on an earlier run's picture.
    QFile::remove(file);
    EXPECT_TRUE(themed.grab().save(file));
    EXPECT_TRUE(IsPicture(file));
    // The page outlives each view, so the tick removed at the click above is restored before the
    // next language.
    page.SelectAll();
  }
  QApplication::setStyle(oldStyle);
  QApplication::setPalette(oldPalette);
}

// The script connects to the virtual item-list vehicle, unticks all, ticks three boxes and dumps.
using ItemListLiveScript = AutomationFixture;

TEST_F(ItemListLiveScript, TicksReachTheModuleAndTheValuesTheDump) {
  const Run run = RunScript("item_list_live.tsc", "itemlist");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string page = "ItemListLivePage\t";
  // Each dump line is window class, control id, kind, enabled, checked ('-' when it has none) and
  // text; row 1348 is disabled and unticked.
  EXPECT_TRUE(run.Has("MainWindow\t1012\tlabel\t1\t-\t21175-1064"));
  EXPECT_TRUE(run.Has(page + "1341\tcheck\t1\t1\tEngine Speed"));
  EXPECT_TRUE(run.Has(page + "1342\tcheck\t1\t0\tThrottle operating angle"));
  EXPECT_TRUE(run.Has(page + "1348\tcheck\t0\t0\tOil Temperature"));  // not on "10020"
  EXPECT_TRUE(run.Has(page + "1350.value\tlabel\t1\t-\t1536"));
  EXPECT_TRUE(run.Has(page + "1379.value\tlabel\t1\t-\t300"));
  EXPECT_TRUE(run.Has(page + "1564\tbutton\t1\t-\tSelect All"));
  // The last lists name the head items and the three ticked slots' items, nothing more.
  const std::vector<std::string> lists = Sent("4b445331");  // "KDS1"
  ASSERT_FALSE(lists.empty());
  // The last list sent must contain this exact payload after the marker bytes.
  EXPECT_NE(lists.back().find("OUT 004b44533140414207040e0f00"), std::string::npos) << lists.back();
}

}  // namespace
