/*
 * Tests the polled live page view against a real PolledLivePage driven through a ModuleLink over a
 * scripted HID backend. Connect sets a polled session and a profile with part number "21175-0001".
 * Reply clears the pending request, injects an ECU reply built by EcuReply and ticks the page. The
 * tests check Refresh's return, the row checkboxes, value/unit labels and buttons, and that clicks
 * change the page's Display rows. A screenshot test feeds replies straight to DecodeReplayReport.
 * The last test checks that a click on a row the profile does not offer leaves it unticked.
 */
#include "ui/polled_live_page_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "base/virtual_clock.h"
#include "ecu/ecu_profile.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "screenshots.h"
#include "settings/settings.h"
#include "support/frames.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"
#include "ui/live_text.h"
#include "ui/theme.h"

namespace {

class PolledView : public testing::Test {
 protected:
  // As in the item-list fixture, the page is ticked before the view exists, so the view starts
  // disconnected.
  void SetUp() override {
    settings.highlightColor = 0x00FF00;  // green
    texts.ApplyLanguage(LanguageId::English, settings.settings);
    page.Tick();
    view = std::make_unique<PolledLivePageView>(page);
    boxes = view->findChildren<QCheckBox*>();
    labels = view->findChildren<LiveText*>();  // value and unit of row 0, of row 1, ...
    for (QPushButton* button : view->findChildren<QPushButton*>()) {
      (button->text() == "Select All" ? selectAll : unselectAll) = button;
    }
  }

  // Unlike the item-list fixture no mask is set; the rows come from the part number and profile
  // code.
  void Connect() {
    session.ecuConnected = true;
    session.ecuMode = ecu_mode::kFiPolled;
    session.listedPage = PollingList::kLive;
    profile.partNumber = "21175-0001";
    profile.profileCode = "20001";
    page.Tick();
  }

  void Reply(std::initializer_list<std::uint8_t> data) {
    // Every reply starts from requestPending cleared, whatever the previous tick left there,
    // before the report is marked pending and ticked.
    session.requestPending = false;
    link.SetInputReport(EcuReply(0x11, data));
    link.MarkReportPending();
    page.Tick();
  }

  // Labels alternate value and unit by row, so row 26's unit is labels[53].
  LiveText* Value(int row) const { return labels[2 * row]; }
  LiveText* Unit(int row) const { return labels[2 * row + 1]; }
  static QColor TextColour(const LiveText* text) { return text->Colour(); }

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
  PolledLivePage page{session, link, texts, profile, settings, live, graph};
  std::unique_ptr<PolledLivePageView> view;
  QList<QCheckBox*> boxes;
  QList<LiveText*> labels;
  QPushButton* selectAll = nullptr;
  QPushButton* unselectAll = nullptr;
};

TEST_F(PolledView, ShowsThePageStateAndRedrawsOnlyChangedRows) {
  ASSERT_EQ(boxes.size(), 46);
  ASSERT_EQ(labels.size(), 92);
  ASSERT_NE(selectAll, nullptr);
  ASSERT_NE(unselectAll, nullptr);
  EXPECT_EQ(boxes[0]->text(), "Engine speed");
  EXPECT_EQ(boxes[45]->text(), "VVT Operating Angle");
  EXPECT_EQ(Value(0)->Text(), "---");
  EXPECT_EQ(Unit(5)->Text(), QString::fromUtf8("°C"));
  EXPECT_EQ(Unit(26)->Text(), QString::fromUtf8("µs"));
  EXPECT_EQ(TextColour(Value(0)), QColor(80, 80, 80));
  EXPECT_FALSE(boxes[0]->isEnabled());
  EXPECT_FALSE(selectAll->isEnabled());
  EXPECT_EQ(view->Refresh(), 0);

  Connect();
  // Connecting ticks the 42 rows "20001" offers; the other 4, such as row 45, stay disabled.
  EXPECT_EQ(view->Refresh(), 42);  // the rows "20001" offers, now ticked
  EXPECT_TRUE(boxes[0]->isChecked());
  EXPECT_FALSE(boxes[45]->isEnabled());
  EXPECT_TRUE(selectAll->isEnabled());
  EXPECT_EQ(TextColour(Value(0)), QColor(255, 255, 255));
  page.Tick();
  EXPECT_EQ(view->Refresh(), 0);

  // The reply bytes 0x61, 9, 0x0C, 0x80 show "12500" in row 0, and only that row is redrawn, in
  // the green highlight.
  Reply({0x61, 9, 0x0C, 0x80});
  EXPECT_EQ(view->Refresh(), 1);
  EXPECT_EQ(Value(0)->Text(), "12500");
  EXPECT_EQ(TextColour(Value(0)), QColor(0, 255, 0));
  EXPECT_EQ(TextColour(Unit(0)), QColor(255, 255, 255));
}

TEST_F(PolledView, ClicksReachThePage) {
  Connect();
  view->Refresh();
  boxes[1]->click();  // untick "Vehicle speed"
  // The page's Display row follows the click at once, with no Refresh in between.
  EXPECT_FALSE(page.Display().rows[1].checked);
  EXPECT_EQ(TextColour(Value(1)), QColor(80, 80, 80));
  EXPECT_EQ(TextColour(Unit(1)), QColor(80, 80, 80));

  unselectAll->click();
  for (QCheckBox* box : boxes) {
    EXPECT_FALSE(box->isChecked());
  }
  selectAll->click();
  // Select All re-ticks row 1 in both the view and the page.
  EXPECT_TRUE(boxes[1]->isChecked());
  EXPECT_TRUE(page.Display().rows[1].checked);
}

// A picture of the page in the dark look, for a person to look at.
using PolledViewScreenshots = PolledView;

TEST_F(PolledViewScreenshots, WritesPageForReview) {
  const QString oldStyle = QApplication::style()->name();
  const QPalette oldPalette = QApplication::palette();
  ApplyDarkTheme(*qApp);
  {
    PolledLivePageView themed(page);
    Connect();
    // The boxes are read again from the themed view, so the click below ticks off one of its rows
    // and not one of the fixture view's.
    boxes = themed.findChildren<QCheckBox*>();
    for (const HidReport& reply :
         {EcuReply(0x11, {0x61, 9, 0x0C, 0x80}), EcuReply(0x11, {0x61, 12, 0x00, 0x2A}),
          EcuReply(0x11, {0x61, 8, 0x03, 0x6D}), EcuReply(0x11, {0x61, 6, 0x00, 0x7A}),
          EcuReply(0x11, {0x61, 2, 0x00, 0x01})}) {
      // Replies decoded directly skip the link and the pending-request flag.
      page.DecodeReplayReport(reply);
    }
    for (int i = 0; i < 400; ++i) {
      page.Tick();  // no longer lit
    }
    // After the highlight has faded, one fresh reply leaves a single lit value in the picture.
    page.DecodeReplayReport(EcuReply(0x11, {0x61, 10, 0x02, 0xCA}));
    page.Tick();
    themed.Refresh();
    boxes[2]->click();  // one unticked row
    themed.resize(themed.sizeHint());
    const QString file = ScreenshotFolder("pages").filePath("polledLive.png");
    QFile::remove(file);
    EXPECT_TRUE(themed.grab().save(file));
    EXPECT_TRUE(IsPicture(file));
  }
  QApplication::setStyle(oldStyle);
  QApplication::setPalette(oldPalette);
}

}  // namespace

namespace {

TEST_F(PolledView, AClickOnARowTheProfileDoesNotOfferLeavesItsBoxUnticked) {
  Connect();
  view->Refresh();
  // "21175-0001" has no group-3 parameters: the page refuses a tick there, whatever the box
  // showed at the moment of the click.
  QCheckBox* box = boxes[45];
  // The box is forced on to show the page, not the box's state, decides the outcome.
  box->setEnabled(true);  // as between a tick that disabled the row and the next redraw
  box->click();
  EXPECT_FALSE(page.Display().rows[45].checked);
  EXPECT_FALSE(box->isChecked());
}

}  // namespace
