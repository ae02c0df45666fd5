/*
 * Tests the freeze-frame page view and its five lists: current and stored codes, then three freeze
 * frames of nine columns. The fixture ticks the page before it builds the view. Connect puts the
 * session on the polled freeze-frame page with its list in the module. Deliver feeds one ECU
 * reply, marks it pending and ticks the page; FillFromTheEcu plays back a fixed run of such
 * replies. Tests read headers, widths and cells through the view's accessors, check the window
 * dump, and write dark-theme screenshots for later viewing.
 */
#include "ui/freeze_frame_page_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStyle>
#include <algorithm>

#include "base/virtual_clock.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "screenshots.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"
#include "ui/control_id.h"
#include "ui/theme.h"
#include "ui/window_dump.h"

namespace {

// Short names for the list indices the view's accessors take. The two further frame lists follow
// kFirst.
constexpr std::size_t kCurrent = kCaptionCurrentErrors;
constexpr std::size_t kStored = kCaptionStoredErrors;
constexpr std::size_t kFirst = kCaptionFirstError;

class FreezeView : public testing::Test {
 protected:
  void SetUp() override {
    texts.ApplyLanguage(LanguageId::English, UserSettings{});
    page.Tick();
    view = std::make_unique<FreezeFramePageView>(page);
  }

  // The page's list is in the module and the controller asked for frame 1, PID 4.
  void Connect() {
    // Each of these session fields has to be set before the tick for the page to take the list as
    // its own.
    profile.profileCode = "20001";
    session.ecuConnected = true;
    session.ecuMode = ecu_mode::kFiPolled;
    session.currentPage = page::kFreezeFrames;
    session.listedPage = PollingList::kFreezeFrames;
    page.Tick();
  }

  void Deliver(std::vector<std::uint8_t> data) {
    link.SetInputReport(EcuReply(0x11, std::move(data)));
    // The report is marked pending before the tick that reads it.
    link.MarkReportPending();
    page.Tick();
  }

  // Three stored errors, two current codes and part of the first two freeze frames.
  void FillFromTheEcu() {
    // The tick with no listed page comes before Connect ticks again, so the page starts over.
    session.listedPage = PollingList::kNone;  // a fresh visit: frame 1, PID 4 first
    page.Tick();
    Connect();
    // The 0x53 reply fills the current-code list with two rows. A 0x53 reply with a count of 0,
    // sent further down, empties it again.
    Deliver({0x53, 2, 0x01, 0x15, 0x15, 0x30});
    Deliver({0x52, 1, 0x01, 0x15, 0x01, 0x54});
    Deliver({0x52, 2, 0x15, 0x30, 0x01, 0x54});
    // Three replies fill stored rows 1 to 3. The third code has no description text, so its second
    // cell is empty.
    Deliver({0x52, 3, 0x00, 0x07, 0x01, 0x54});
    // One pair for each PID from 4 to 12, read at index pid - 4, giving the nine cells of the
    // first frame.
    const std::uint8_t frame1[][2] = {{0x10, 0x00}, {0x03, 0x00}, {0x00, 0x5A},
                                      {0x00, 0x46}, {0x03, 0x2A}, {0x0C, 0x80},
                                      {0x02, 0xAB}, {0x00, 0x03}, {0x00, 0x64}};
    for (std::uint8_t pid = 4; pid <= 12; ++pid) {
      Deliver({0x52, 1, frame1[pid - 4][0], frame1[pid - 4][1], 0x01, pid});
    }
    // Only PIDs 4 and 5 come for the second frame, so its third cell stays "---".
    Deliver({0x52, 2, 0x00, 0x10, 0x01, 4});
    Deliver({0x52, 2, 0x02, 0x00, 0x01, 5});
  }

  ScriptedHidBackend bus;
  ScriptedUi ui;
  VirtualClock clock;
  SessionState session;
  ModuleLink link{bus, ui, session, clock};
  TextTable texts;
  EcuProfile profile;
  FreezeFramePage page{session, link, texts, profile};
  std::unique_ptr<FreezeFramePageView> view;
};

TEST_F(FreezeView, ShowsTheFiveListsUnderTheirCaptions) {
  const char* captions[] = {
      "Current Error(s):", "Stored Error(s):", "First Error:", "Second Error:", "Third Error:"};
  const char* ids[] = {"current_errors", "stored_errors", "first_error", "second_error",
                       "third_error"};
  for (std::size_t i = 0; i < FreezeFramePageView::kListCount; ++i) {
    SCOPED_TRACE(ids[i]);
    auto* caption = qobject_cast<QLabel*>(FindControl(view.get(), QString(ids[i]) + ".caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), captions[i]);
  }
  EXPECT_EQ(view->ColumnCount(kCurrent), 2);
  EXPECT_EQ(view->CellText(kCurrent, -1, 1), "Detected failure condition:");
  EXPECT_EQ(view->ColumnWidth(kCurrent, 1), 890);
  EXPECT_EQ(view->ColumnWidth(kStored, 1), 320);
  // Before any data the stored list already has three rows while the current list has none.
  EXPECT_EQ(view->RowCount(kCurrent), 0);
  EXPECT_EQ(view->RowCount(kStored), 3);
  // The three frame lists each start with one row of nine "---" cells under the same headers.
  for (std::size_t list = kFirst; list < FreezeFramePageView::kListCount; ++list) {
    SCOPED_TRACE(list);
    ASSERT_EQ(view->ColumnCount(list), 9);
    EXPECT_EQ(view->CellText(list, -1, 0), "TPS(°):");
    EXPECT_EQ(view->CellText(list, -1, 8), "VSS(km/h):");
    EXPECT_EQ(view->ColumnWidth(list, 7), 40);
    ASSERT_EQ(view->RowCount(list), 1);
    for (int column = 0; column < 9; ++column) {
      EXPECT_EQ(view->CellText(list, 0, column), "---");
    }
  }
}

TEST_F(FreezeView, RedrawsWhatTheEcuReportedAndOnlyWhenSomethingChanged) {
  FillFromTheEcu();
  // The first Refresh after new data reports a change; a second one with nothing new reports none.
  EXPECT_TRUE(view->Refresh());
  EXPECT_FALSE(view->Refresh());
  ASSERT_EQ(view->RowCount(kCurrent), 2);
  EXPECT_EQ(view->CellText(kCurrent, 0, 0), "P0115");
  EXPECT_EQ(view->CellText(kCurrent, 1, 0), "P1530");
  EXPECT_EQ(view->CellText(kCurrent, 1, 1), "VVT malfunction");
  EXPECT_EQ(view->CellText(kStored, 2, 0), "P0007");
  EXPECT_EQ(view->CellText(kStored, 2, 1), "");
  const char* first[] = {"20", "712", "50", "30", "751", "1250", "12.51", "3", "100"};
  for (int column = 0; column < 9; ++column) {
    EXPECT_EQ(view->CellText(kFirst, 0, column), first[column]);
  }
  EXPECT_EQ(view->CellText(kFirst + 1, 0, 0), "0");
  EXPECT_EQ(view->CellText(kFirst + 1, 0, 1), "474");  // 474.9998, truncated
  EXPECT_EQ(view->CellText(kFirst + 1, 0, 2), "---");

  // Codes cleared: the list empties, its labels go.
  Deliver({0x53, 0});
  EXPECT_TRUE(view->Refresh());
  EXPECT_EQ(view->RowCount(kCurrent), 0);
  // Emptying the list also removes its cell widgets, so the id of the first cell no longer
  // resolves.
  EXPECT_EQ(FindControl(view.get(), "current_errors.0.0"), nullptr);
}

TEST_F(FreezeView, EveryCellTakesPartInAWindowDump) {
  FillFromTheEcu();
  view->Refresh();
  const QStringList lines = DumpControls(view.get());
  // The first dump line whose id field matches decides the result. It must be a label with exactly
  // six fields and the given text.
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
  EXPECT_TRUE(has("current_errors.header.0", "Error No.:"));
  EXPECT_TRUE(has("current_errors.1.1", "VVT malfunction"));
  EXPECT_TRUE(has("stored_errors.0.0", "P0115"));
  EXPECT_TRUE(has("first_error.0.6", "12.51"));
  EXPECT_TRUE(has("third_error.0.0", "---"));
}

TEST_F(FreezeView, ALanguageChangeRelabelsHeadersAndCaptions) {
  FillFromTheEcu();
  view->Refresh();
  texts.ApplyLanguage(LanguageId::Czech, UserSettings{});
  page.Tick();
  view->Refresh();
  // After the switch, the tick leaves the current list with no rows and the frame cells at "---",
  // while the column width stays 890.
  EXPECT_EQ(view->CellText(kCurrent, -1, 0), "Č. chyby:");
  EXPECT_EQ(view->ColumnWidth(kCurrent, 1), 890);
  EXPECT_EQ(view->RowCount(kCurrent), 0);
  EXPECT_EQ(view->CellText(kFirst, 0, 0), "---");
  EXPECT_NE(qobject_cast<QLabel*>(FindControl(view.get(), "first_error.caption"))->text(),
            "First Error:");
}

// Pictures of the page in the dark look, English and Czech, for a person to look at.
using FreezeViewScreenshots = FreezeView;

TEST_F(FreezeViewScreenshots, WritesPageForReview) {
  // The application's style and palette are saved here and put back at the end, so tests run after
  // this one keep their look.
  const QString oldStyle = QApplication::style()->name();
  const QPalette oldPalette = QApplication::palette();
  ApplyDarkTheme(*qApp);
  for (const auto& [language, name] : {std::pair{LanguageId::English, "freezeFrames.png"},
                                       std::pair{LanguageId::Czech, "freezeFrames_cs.png"}}) {
    SCOPED_TRACE(name);
    texts.ApplyLanguage(language, UserSettings{});
    // Each language gets a new view, built after the language is applied and filled by a fresh run
    // of replies.
    FreezeFramePageView themed(page);
    FillFromTheEcu();
    themed.Refresh();
    // The width is at least 1000 even when the size hint is narrower.
    themed.resize(std::max(themed.sizeHint().width(), 1000), themed.sizeHint().height());
    const QString file = ScreenshotFolder("pages").filePath(name);
    // The old picture is removed so that IsPicture checks the file written now.
    QFile::remove(file);
    EXPECT_TRUE(themed.grab().save(file));
    EXPECT_TRUE(IsPicture(file));
  }
  QApplication::setStyle(oldStyle);
  QApplication::setPalette(oldPalette);
}

}  // namespace
