/*
 * Tests the item-list code page view: a list of current failures, two snapshot lists of nine
 * columns, and a table of counters. Show puts the session on the code page of a "10060" profile.
 * Deliver builds a raw "V" report of item/value pairs, hands it to the link as pending and ticks
 * the page. FillFromTheEcu sends three such reports: failures and counters, then each snapshot.
 * Tests read cells and counters through the view, count list rebuilds, check the window dump and
 * relabeling, and write dark-theme screenshots.
 */
#include "ui/item_list_codes_page_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "base/virtual_clock.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "screenshots.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"
#include "ui/control_id.h"
#include "ui/theme.h"
#include "ui/window_dump.h"

namespace {

constexpr std::size_t kFailures = ItemListCodesPageView::kFailureList;
// The two snapshot lists come right after the failure list in the view's list indices.
constexpr std::size_t kSnapshot1 = kFailures + 1;
constexpr std::size_t kSnapshot2 = kFailures + 2;

class ItemCodesView : public testing::Test {
 protected:
  void SetUp() override {
    texts.ApplyLanguage(LanguageId::English, UserSettings{});
    page.Tick();
    view = std::make_unique<ItemListCodesPageView>(page);
  }

  // A "10060" session on the code page.
  void Show() {
    // The profile code and the three session fields are set before the tick that lets the page
    // take its list.
    profile.profileCode = "10060";
    session.ecuMode = ecu_mode::kFiItemList;
    session.currentPage = page::kItemListCodes;
    session.listedPage = PollingList::kItemListCodes;
    page.Tick();
  }

  // One "V" record with up to twenty pairs.
  void Deliver(const std::map<std::uint8_t, std::uint8_t>& items) {
    // The report starts all zero. Byte 1 holds 'V', byte 2 the pair count, values run from byte 3
    // and item numbers from byte 33.
    HidReport record{};
    record[1] = 'V';
    std::size_t j = 0;
    // A map walks in ascending item order, so slot j holds the j-th smallest item. For {{64, 2},
    // {65, 8}}: byte 3 is 2, byte 33 is 64, byte 4 is 8, byte 34 is 65, and the count is 2.
    for (const auto& [item, value] : items) {
      record[3 + j] = value;
      record[33 + j] = item;
      ++j;
    }
    record[2] = static_cast<std::uint8_t>(j);
    link.SetInputReport(record);
    link.MarkReportPending();
    page.Tick();
  }

  // Two failures, both snapshots and a few counters of a "10060" ECU.
  void FillFromTheEcu() {
    Show();
    // One report carries both failure items and a few counters. The counter at item 73 is sent as
    // 0, and the page shows it as "0", not "---".
    Deliver({{64, 0x02}, {65, 0x08}, {66, 2}, {69, 5}, {77, 3}, {83, 1}, {73, 0}});
    // The pairs are sorted by the map, so the order written here does not change the report.
    Deliver({{133, 171},
             {115, 205},
             {113, 85},
             {114, 30},
             {135, 204},
             {116, 42},
             {136, 181},
             {134, 60},
             {117, 12}});
    Deliver({{144, 150},
             {125, 200},
             {123, 90},
             {124, 32},
             {146, 204},
             {126, 80},
             {147, 175},
             {145, 0},
             {127, 30}});
  }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  EcuProfile profile;
  ItemListCodesPage page{session, link, texts, profile};
  std::unique_ptr<ItemListCodesPageView> view;
};

TEST_F(ItemCodesView, ShowsItsListsAndCounterRowsBeforeAnythingCame) {
  ASSERT_EQ(view->ColumnCount(kFailures), 1);
  EXPECT_EQ(view->CellText(kFailures, -1, 0), "Detected current failure(s):");
  EXPECT_EQ(view->RowCount(kFailures), 0);
  for (const std::size_t list : {kSnapshot1, kSnapshot2}) {
    SCOPED_TRACE(list);
    ASSERT_EQ(view->ColumnCount(list), 9);
    EXPECT_EQ(view->CellText(list, -1, 0), "TPS (V)");
    EXPECT_EQ(view->CellText(list, -1, 8), "Time (min)");
    EXPECT_EQ(view->RowCount(list), 0);
  }
  // Every counter row shown starts with "---" as its value and "times" as its unit.
  for (std::size_t k = kFirstShownCounter; k < kItemCounterCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(view->CounterText(k, 1), "---");
    EXPECT_EQ(view->CounterText(k, 2), "times");
  }
  EXPECT_EQ(view->CounterText(1, 0), "Throttle Sensor Failure(s)");
  EXPECT_EQ(view->CounterText(18, 0), "Internal Control 1");
}

TEST_F(ItemCodesView, RedrawsWhatTheEcuReportedAndRebuildsOnlyChangedLists) {
  FillFromTheEcu();
  EXPECT_TRUE(view->Refresh());
  EXPECT_FALSE(view->Refresh());
  ASSERT_EQ(view->RowCount(kFailures), 2);
  EXPECT_EQ(view->CellText(kFailures, 0, 0), "Injector #1");
  EXPECT_EQ(view->CellText(kFailures, 1, 0), "Water Temperature Sensor");
  // These are the texts the page derives from the pairs of the second and third reports, in column
  // order.
  const char* first[] = {"3", "760", "85", "30", "757", "1312", "13", "60", "60"};
  const char* second[] = {"2", "742", "90", "32", "757", "2500", "12", "0", "150"};
  for (int column = 0; column < 9; ++column) {
    EXPECT_EQ(view->CellText(kSnapshot1, 0, column), first[column]);
    EXPECT_EQ(view->CellText(kSnapshot2, 0, column), second[column]);
  }
  EXPECT_EQ(view->CounterText(1, 1), "2");
  EXPECT_EQ(view->CounterText(4, 1), "5");
  EXPECT_EQ(view->CounterText(9, 1), "0");
  EXPECT_EQ(view->CounterText(18, 1), "1");
  EXPECT_EQ(view->CounterText(8, 1), "---");  // no camshaft counter on "10060"

  // A counter changes: the lists stay as they are.
  const int failureBuilds = view->Rebuilds(kFailures);
  const int snapshotBuilds = view->Rebuilds(kSnapshot1);
  // The failure items are sent again unchanged beside the changed counter, so only the counter
  // differs from before.
  Deliver({{66, 3}, {64, 0x02}, {65, 0x08}});
  EXPECT_TRUE(view->Refresh());
  EXPECT_EQ(view->CounterText(1, 1), "3");
  EXPECT_EQ(view->Rebuilds(kFailures), failureBuilds);
  EXPECT_EQ(view->Rebuilds(kSnapshot1), snapshotBuilds);

  // Failures cleared: the list empties and its labels go.
  Deliver({{64, 0}, {65, 0}});
  EXPECT_TRUE(view->Refresh());
  EXPECT_EQ(view->RowCount(kFailures), 0);
  EXPECT_EQ(view->Rebuilds(kFailures), failureBuilds + 1);
  EXPECT_EQ(FindControl(view.get(), "failures.0.0"), nullptr);
}

TEST_F(ItemCodesView, EveryTextTakesPartInAWindowDump) {
  FillFromTheEcu();
  view->Refresh();
  const QStringList lines = DumpControls(view.get());
  const auto has = [&lines](const QString& id, const QString& text) {
    for (const QString& line : lines) {
      const QStringList fields = line.split('\t');
      if (fields.size() == 6 && fields[1] == id) {
        return fields[2] == "label" && fields[5] == text;
      }
    }
    return false;
  };
  EXPECT_TRUE(has("failures.header.0", "Detected current failure(s):"));
  EXPECT_TRUE(has("failures.1.0", "Water Temperature Sensor"));
  EXPECT_TRUE(has("snapshot_1.0.5", "1312"));
  EXPECT_TRUE(has("snapshot_2.header.8", "Time (min)"));
  EXPECT_TRUE(has("counter.11", "Injector #1 Failure(s)"));
  EXPECT_TRUE(has("counter.11.value", "3"));
  EXPECT_TRUE(has("counter.11.unit", "times"));
}

TEST_F(ItemCodesView, ALanguageChangeRelabelsHeadersRowsAndFailures) {
  FillFromTheEcu();
  view->Refresh();
  texts.ApplyLanguage(LanguageId::Russian, UserSettings{});
  page.Tick();
  view->Refresh();
  // The Russian header is checked against the first caption parsed from the table's column layout,
  // not against a literal.
  EXPECT_EQ(view->CellText(kFailures, -1, 0).toStdString(),
            ParseColumnLayout(texts.Text(TX_ITEM_CODES_FAILURE_COLUMNS)).at(0).caption);
  EXPECT_EQ(view->CellText(kFailures, 0, 0).toStdString(),
            texts.Text(TX_ITEM_CODES_FAIL_INJECTOR_1));
  EXPECT_EQ(view->CounterText(1, 2).toStdString(), texts.Text(TX_ITEM_CODES_TIMES));
  // A numeric snapshot cell keeps its text through the language switch.
  EXPECT_EQ(view->CellText(kSnapshot1, 0, 1), "760");
}

// Pictures of the page in the dark look, English and Russian, for a person to look at.
using ItemCodesViewScreenshots = ItemCodesView;

TEST_F(ItemCodesViewScreenshots, WritesPageForReview) {
  const QString oldStyle = QApplication::style()->name();
  const QPalette oldPalette = QApplication::palette();
  ApplyDarkTheme(*qApp);
  for (const auto& [language, name] : {std::pair{LanguageId::English, "itemListCodes.png"},
                                       std::pair{LanguageId::Russian, "itemListCodes_ru.png"}}) {
    SCOPED_TRACE(name);
    texts.ApplyLanguage(language, UserSettings{});
    // The ECU mode is set to none and the page ticked before each new view. Show, inside
    // FillFromTheEcu, sets the mode again.
    session.ecuMode = ecu_mode::kNone;
    page.Tick();
    ItemListCodesPageView themed(page);
    FillFromTheEcu();
    themed.Refresh();
    themed.resize(std::max(themed.sizeHint().width(), 1000), themed.sizeHint().height());
    // The file keeps its name from run to run and is removed first, so IsPicture checks the
    // picture just saved.
    const QString file = ScreenshotFolder("pages").filePath(name);
    QFile::remove(file);
    EXPECT_TRUE(themed.grab().save(file));
    EXPECT_TRUE(IsPicture(file));
  }
  // Style and palette go back to what they were before the dark theme.
  QApplication::setStyle(oldStyle);
  QApplication::setPalette(oldPalette);
}

}  // namespace
