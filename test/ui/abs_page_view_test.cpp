/*
 * Tests the ABS page view against an AbsPage that is fed scripted ECU replies through a ModuleLink
 * on a scripted HID backend. Each test builds the view after the page's first tick and fills it
 * with Deliver. The tests check captions, rows, cell texts, the window dump and relabelling after
 * a language change, and a separate test writes dark-theme screenshots.
 */
#include "ui/abs_page_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "base/virtual_clock.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "screenshots.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"
#include "ui/theme.h"
#include "ui/window_dump.h"

namespace {

constexpr std::size_t kCurrent = AbsPageView::kCurrent;
constexpr std::size_t kStored = AbsPageView::kStored;

class AbsView : public testing::Test {
 protected:
  void SetUp() override {
    // The language is applied and the page ticked before the view exists, so the view starts from
    // English texts.
    texts.ApplyLanguage(LanguageId::English, UserSettings{});
    page.Tick();
    view = std::make_unique<AbsPageView>(page);
    session.ecuConnected = true;
    session.ecuMode = ecu_mode::kAbs;
    session.currentPage = page::kAbs;
  }

  void Deliver(std::vector<std::uint8_t> codeBytes) {
    // The count byte is the number of three-byte codes: FillFromTheEcu's 15 bytes give 5, and
    // Deliver({}) gives 0, which empties both lists.
    std::vector<std::uint8_t> data{0x58, static_cast<std::uint8_t>(codeBytes.size() / 3)};
    data.insert(data.end(), codeBytes.begin(), codeBytes.end());
    link.SetInputReport(EcuReply(0x28, std::move(data)));
    // Marking the report pending before the tick lets the page take this reply on that tick.
    link.MarkReportPending();
    page.Tick();
  }

  // Two current codes and three stored ones, one of them without a text.
  void FillFromTheEcu() {
    Deliver(
        {0x50, 0x13, 0x40, 0x50, 0x43, 0x00, 0x16, 0x42, 0x41, 0x50, 0x93, 0x00, 0x00, 0x05, 0x00});
  }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  AbsPage page{session, link, texts};
  std::unique_ptr<AbsPageView> view;
};

TEST_F(AbsView, ShowsBothListsUnderTheirCaptions) {
  EXPECT_EQ(view->Caption(kCurrent), "Current Error(s):");
  EXPECT_EQ(view->Caption(kStored), "Stored Error(s):");
  for (const std::size_t list : {kCurrent, kStored}) {
    SCOPED_TRACE(list);
    ASSERT_EQ(view->ColumnCount(list), 2);
    EXPECT_EQ(view->CellText(list, -1, 0), "Error No.:");
    EXPECT_EQ(view->CellText(list, -1, 1), "Detected failure condition:");
    EXPECT_EQ(view->ColumnWidth(list, 0), 60);
    EXPECT_EQ(view->ColumnWidth(list, 1), 800);
    EXPECT_EQ(view->RowCount(list), 0);
  }
}

TEST_F(AbsView, RedrawsTheCodesAndOnlyWhenTheyChanged) {
  FillFromTheEcu();
  // Refresh reports whether anything was redrawn, so the same codes a second time give false.
  EXPECT_TRUE(view->Refresh());
  FillFromTheEcu();
  EXPECT_FALSE(view->Refresh());
  ASSERT_EQ(view->RowCount(kCurrent), 2);
  EXPECT_EQ(view->CellText(kCurrent, 0, 0), "P5013");
  EXPECT_EQ(view->CellText(kCurrent, 0, 1), "Rear Inlet Valve Trouble (Open, Shortage)");
  EXPECT_EQ(view->CellText(kCurrent, 1, 0), "P1642");
  ASSERT_EQ(view->RowCount(kStored), 3);
  EXPECT_EQ(view->CellText(kStored, 1, 1), "Over Speed");
  EXPECT_EQ(view->CellText(kStored, 2, 0), "P0005");
  EXPECT_EQ(view->CellText(kStored, 2, 1), "");

  // Codes cleared: the rows and their labels go.
  Deliver({});
  EXPECT_TRUE(view->Refresh());
  EXPECT_EQ(view->RowCount(kCurrent), 0);
  EXPECT_EQ(view->RowCount(kStored), 0);
  // FindControl returning null shows that the cell controls themselves are gone.
  EXPECT_EQ(FindControl(view.get(), "current_errors.0.0"), nullptr);
  EXPECT_EQ(FindControl(view.get(), "stored_errors.0.0"), nullptr);
}

TEST_F(AbsView, EveryCellTakesPartInAWindowDump) {
  FillFromTheEcu();
  view->Refresh();
  const QStringList lines = DumpControls(view.get());
  // Only the first dump line with the id is checked; its tab-separated fields hold the id second,
  // the kind third and the text sixth.
  const auto has = [&lines](const QString& id, const QString& text) {
    for (const QString& line : lines) {
      const QStringList fields = line.split('\t');
      if (fields.size() == 6 && fields[1] == id) {
        return fields[2] == "label" && fields[5] == text;
      }
    }
    return false;
  };
  EXPECT_TRUE(has("current_errors.caption", "Current Error(s):"));
  EXPECT_TRUE(has("stored_errors.caption", "Stored Error(s):"));
  EXPECT_TRUE(has("current_errors.header.1", "Detected failure condition:"));
  EXPECT_TRUE(has("current_errors.0.0", "P5013"));
  EXPECT_TRUE(has("stored_errors.1.1", "Over Speed"));
}

TEST_F(AbsView, ALanguageChangeRelabelsAndRetranslatesTheCodes) {
  FillFromTheEcu();
  view->Refresh();
  texts.ApplyLanguage(LanguageId::German, UserSettings{});
  // The tick after the language change lets the page retranslate the codes before the view
  // redraws.
  page.Tick();
  view->Refresh();
  EXPECT_EQ(view->Caption(kCurrent), "Aktuelle Fehler:");
  EXPECT_EQ(view->CellText(kStored, -1, 0), "Fehler-Nr.:");
  // The column widths stay as they were in English.
  EXPECT_EQ(view->ColumnWidth(kStored, 1), 800);
  ASSERT_EQ(view->RowCount(kCurrent), 2);
  EXPECT_EQ(view->CellText(kCurrent, 0, 1),
            "Störung Einlassventil hinten (Unterbrechung, Kurzschluss)");
}

// Pictures of the page in the dark look, English and German, for a person to look at.
using AbsViewScreenshots = AbsView;

TEST_F(AbsViewScreenshots, WritesPageForReview) {
  // The style and palette are saved here and restored after the loop, so the dark theme does not
  // carry over into later tests.
  const QString oldStyle = QApplication::style()->name();
  const QPalette oldPalette = QApplication::palette();
  ApplyDarkTheme(*qApp);
  for (const auto& [language, name] :
       {std::pair{LanguageId::English, "abs.png"}, std::pair{LanguageId::German, "abs_de.png"}}) {
    SCOPED_TRACE(name);
    texts.ApplyLanguage(language, UserSettings{});
    // Each language gets a fresh view, filled after that language is applied.
    AbsPageView themed(page);
    FillFromTheEcu();
    themed.Refresh();
    // The view is made at least 1000 pixels wide, at its preferred height.
    themed.resize(std::max(themed.sizeHint().width(), 1000), themed.sizeHint().height());
    const QString file = ScreenshotFolder("pages").filePath(name);
    // The old file is removed first so that IsPicture checks only what this run saved.
    QFile::remove(file);
    EXPECT_TRUE(themed.grab().save(file));
    EXPECT_TRUE(IsPicture(file));
  }
  QApplication::setStyle(oldStyle);
  QApplication::setPalette(oldPalette);
}

}  // namespace
