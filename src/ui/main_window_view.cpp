/*
 * Builds the main window's widgets: a header with the logo and the hardware and ECU fields, a
 * column of command buttons, a tab bar over a stack of page views, and a replay bar. It keeps them
 * in line with the MainWindowState held in the AppContext. Each user action calls into MainWindow
 * and then Render, which copies texts, enabled states, tabs and the shown page from that state,
 * setting a text only when it differs. Page views are installed later through SetPageView, each
 * with a render callback that Render runs for the shown page. Closing the window goes through
 * MainWindow, which may refuse it.
 */
#include "ui/main_window_view.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <utility>

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/main_window_state.h"
#include "lang/language_tables.h"
#include "ui/control_id.h"
#include "ui/pictures.h"

namespace {

constexpr int kButtonMinWidth = 132;
constexpr int kButtonMinHeight = 30;
constexpr int kValueMinWidth = 120;

// Render calls these on every action, so most calls find the text already in place and leave the
// widget alone.
void SetTextIfChanged(QLabel* label, const QString& text) {
  if (label->text() != text) {
    label->setText(text);
  }
}

void SetTextIfChanged(QPushButton* button, const QString& text) {
  if (button->text() != text) {
    button->setText(text);
  }
}

// A page with no view yet: an empty panel.
QWidget* Placeholder() {
  // The frame is created without a parent, and the stacked widget takes it over when it is added.
  auto* panel = new QFrame;
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

}  // namespace

MainWindowView::MainWindowView(MainWindow& window, AppContext& context, QWidget* parent)
    : QWidget(parent), window_(window), ctx_(context) {
  SetWindowClass(this, WindowKind::Main);
  const double scale = window_.DisplayScale();
  // At the smallest scale each tab label is padded with two blanks on each side, for room around
  // the label in the small font (a dump shows the labels trimmed).
  padTabs_ = scale == 1.0;

  // BuildTabs creates tabs_, which is placed in the right column below. Every widget pointer must
  // exist before the Render call at the end.
  QWidget* header = BuildHeader(scale);
  QLayout* buttons = BuildButtons();
  QWidget* pages = BuildTabs();
  QLayout* replay = BuildReplayBar();

  auto* right = new QVBoxLayout;
  right->setSpacing(0);
  right->addWidget(tabs_);
  right->addWidget(pages, 1);
  right->addSpacing(8);
  right->addLayout(replay);

  auto* body = new QHBoxLayout;
  body->setSpacing(12);
  body->addLayout(buttons);
  body->addLayout(right, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  layout->addWidget(header);
  layout->addLayout(body, 1);

  const QPixmap icon = LogoPicture(1.0);
  // The icon is a square cut from the left end of the logo, with a side equal to the picture's
  // height. For example, a 300 x 60 logo gives the 60 x 60 area starting at x 0.
  setWindowIcon(QIcon(icon.copy(0, 0, icon.height(), icon.height())));
  // No fixed minimum: the layout's own keeps every caption of the language whole.
  resize(static_cast<int>(1040 * std::min(scale, 1.5)),
         static_cast<int>(720 * std::min(scale, 1.5)));
  // This first Render fills every text and enabled state before the window is shown.
  Render();
}

QWidget* MainWindowView::BuildHeader(double scale) {
  auto* header = new QFrame;
  header->setAutoFillBackground(true);
  header->setBackgroundRole(QPalette::Base);
  header->setFrameShape(QFrame::StyledPanel);
  logo_ = new QToolButton;
  const QPixmap logo = LogoPicture(scale);
  logo_->setIcon(QIcon(logo));
  // The icon size is given in logical pixels, so a high-density logo is not drawn larger than
  // intended.
  logo_->setIconSize(logo.deviceIndependentSize().toSize());
  logo_->setAutoRaise(true);
  logo_->setCursor(Qt::PointingHandCursor);
  logo_->setToolTip(QString::fromLatin1(kMakerWebAddress));
  SetControlId(logo_, QString::number(main_window_ctl::kLogo), "picture", "logo");
  // A logo click goes to MainWindow like any command, and the window is rendered afterwards.
  connect(logo_, &QToolButton::clicked, this, [this] {
    window_.LogoCommand();
    Render();
  });

  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(8, 6, 12, 6);
  headerLayout->addWidget(logo_);
  headerLayout->addStretch(1);
  headerLayout->addLayout(BuildHardwareFields());
  return header;
}

QLayout* MainWindowView::BuildHardwareFields() {
  hardwareIdLabel_ = AddLabel(main_window_ctl::kHardwareIdLabel);
  hardwareId_ = AddValue(main_window_ctl::kHardwareId);
  hardwareSnLabel_ = AddLabel(main_window_ctl::kHardwareSnLabel);
  hardwareSn_ = AddValue(main_window_ctl::kHardwareSn);
  ecuIdLabel_ = AddLabel(main_window_ctl::kEcuIdLabel);
  ecuId_ = AddValue(main_window_ctl::kEcuId);
  errorCountLabel_ = AddLabel(main_window_ctl::kErrorCountLabel);
  errorCount_ = AddValue(main_window_ctl::kErrorCount);

  // The module's fields on the left, the ECU's on the right.
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(10);
  fields->setVerticalSpacing(6);
  fields->addWidget(hardwareIdLabel_, 0, 0);
  fields->addWidget(hardwareId_, 0, 1);
  fields->addWidget(hardwareSnLabel_, 1, 0);
  fields->addWidget(hardwareSn_, 1, 1);
  // Column 2 stays empty as a 24-pixel gap between the module's fields in columns 0 and 1 and the
  // ECU's in columns 3 and 4.
  fields->setColumnMinimumWidth(2, 24);
  fields->addWidget(ecuIdLabel_, 0, 3);
  fields->addWidget(ecuId_, 0, 4);
  fields->addWidget(errorCountLabel_, 1, 3);
  fields->addWidget(errorCount_, 1, 4);
  return fields;
}

QLayout* MainWindowView::BuildButtons() {
  // The session, the recording, then the program's own windows.
  using Window = MainWindow;
  connect_ = AddButton(main_window_ctl::kConnect, &Window::ConnectCommand);
  clearErrors_ = AddButton(main_window_ctl::kClearErrors, &Window::ClearErrorsCommand);
  open_ = AddButton(main_window_ctl::kOpen, &Window::OpenCommand);
  saveAs_ = AddButton(main_window_ctl::kSaveAs, &Window::SaveAsCommand);
  graph_ = AddButton(main_window_ctl::kGraph, &Window::GraphCommand);
  print_ = AddButton(main_window_ctl::kPrint, &Window::PrintCommand);
  settings_ = AddButton(main_window_ctl::kSettings, &Window::SettingsCommand);
  models_ = AddButton(main_window_ctl::kModels, &Window::ModelsCommand);
  faq_ = AddButton(main_window_ctl::kFaq, &Window::FaqCommand);
  info_ = AddButton(main_window_ctl::kInfo, &Window::InfoCommand);
  QFont strong = connect_->font();
  strong.setBold(true);
  connect_->setFont(strong);
  // The connect button stands out, bold and 10 pixels taller than the minimum of the others.
  connect_->setMinimumHeight(kButtonMinHeight + 10);

  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(connect_);
  buttons->addWidget(clearErrors_);
  // An 18-pixel gap separates the session buttons from the recording ones. The stretch below the
  // recording buttons pushes the program's own windows to the bottom.
  buttons->addSpacing(18);
  buttons->addWidget(open_);
  buttons->addWidget(saveAs_);
  buttons->addWidget(graph_);
  buttons->addWidget(print_);
  buttons->addStretch(1);
  buttons->addWidget(settings_);
  buttons->addWidget(models_);
  buttons->addWidget(faq_);
  buttons->addWidget(info_);
  return buttons;
}

QWidget* MainWindowView::BuildTabs() {
  tabs_ = new QTabBar;
  tabs_->setExpanding(false);
  tabs_->setDrawBase(false);
  SetControlId(tabs_, QString::number(main_window_ctl::kTabs));
  // Index -1 is reported when the bar is emptied, and it is ignored. RenderTabs blocks these
  // signals while it rebuilds, so only a user's tab change reaches TabSelected.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0) {
      window_.TabSelected(index);
      Render();
    }
  });
  // One page per page code; each stays a placeholder until its view is set.
  pages_ = new QStackedWidget;
  // One placeholder per page code makes a page code equal to its stack index, which SetPageView
  // and Render rely on.
  for (int code = 0; code < AppContext::kPageCount; ++code) {
    pages_->addWidget(Placeholder());
  }
  auto* pageFrame = new QFrame;
  pageFrame->setFrameShape(QFrame::StyledPanel);
  pageFrame->setAutoFillBackground(true);
  pageFrame->setBackgroundRole(QPalette::Window);
  auto* pageLayout = new QVBoxLayout(pageFrame);
  pageLayout->setContentsMargins(1, 1, 1, 1);
  pageLayout->addWidget(pages_);
  return pageFrame;
}

QLayout* MainWindowView::BuildReplayBar() {
  // Scene steps, position, times.
  stepBack_ = new QPushButton("<<");
  stepForward_ = new QPushButton(">>");
  for (QPushButton* step : {stepBack_, stepForward_}) {
    step->setFixedWidth(44);
  }
  SetControlId(stepBack_, QString::number(main_window_ctl::kStepBack));
  SetControlId(stepForward_, QString::number(main_window_ctl::kStepForward));
  connect(stepBack_, &QPushButton::clicked, this, [this] {
    window_.StepBackCommand();
    Render();
  });
  connect(stepForward_, &QPushButton::clicked, this, [this] {
    window_.StepForwardCommand();
    Render();
  });
  slider_ = new QSlider(Qt::Horizontal);
  // The slider runs from 0 to 1000. Only its release is connected, so MainWindow hears of a drag
  // only when it ends.
  slider_->setRange(0, 1000);
  SetControlId(slider_, QString::number(main_window_ctl::kSlider));
  connect(slider_, &QSlider::sliderReleased, this, [this] {
    window_.SliderReleased();
    Render();
  });
  time_ = AddLabel(main_window_ctl::kTime);
  totalTime_ = AddLabel(main_window_ctl::kTotalTime);
  counter_ = AddLabel(main_window_ctl::kReplayCounter);
  counter_->setText("00");
  time_->setMinimumWidth(130);

  auto* replay = new QHBoxLayout;
  replay->setSpacing(8);
  replay->addWidget(stepBack_);
  replay->addWidget(slider_, 1);
  replay->addWidget(stepForward_);
  replay->addSpacing(8);
  replay->addWidget(time_);
  replay->addWidget(totalTime_);
  replay->addWidget(counter_);
  return replay;
}

QPushButton* MainWindowView::AddButton(int id, void (MainWindow::*command)()) {
  auto* button = new QPushButton;
  button->setMinimumSize(kButtonMinWidth, kButtonMinHeight);
  button->setAutoDefault(false);
  SetControlId(button, QString::number(id));
  // The logic is captured by pointer: a member pointer called through a captured `this` trips
  // GCC 12's vptr sanitizer with a false report.
  connect(button, &QPushButton::clicked, this, [this, window = &window_, command] {
    (window->*command)();
    Render();
  });
  return button;
}

QLabel* MainWindowView::AddLabel(int id) {
  auto* label = new QLabel;
  SetControlId(label, QString::number(id));
  return label;
}

QLabel* MainWindowView::AddValue(int id) {
  QLabel* value = AddLabel(id);
  value->setFrameShape(QFrame::StyledPanel);
  value->setFrameShadow(QFrame::Sunken);
  value->setAutoFillBackground(true);
  value->setBackgroundRole(QPalette::AlternateBase);
  value->setMinimumWidth(kValueMinWidth);
  value->setMargin(3);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = value->font();
  bold.setBold(true);
  value->setFont(bold);
  return value;
}

void MainWindowView::SetPageView(std::uint16_t pageCode, QWidget* view,
                                 std::function<void()> render) {
  // A page code past the stack or a null view is ignored, and the placeholder stays.
  if (pageCode >= AppContext::kPageCount || view == nullptr) {
    return;
  }
  QWidget* old = pages_->widget(pageCode);
  const bool shown = pages_->currentIndex() == pageCode;
  // Inserting at pageCode pushes the old widget to pageCode + 1, and removing it brings the later
  // pages back to their indexes. For example, with code 3 the new view lands at 3, the old one
  // moves to 4 and is then removed.
  pages_->insertWidget(pageCode, view);
  pages_->removeWidget(old);
  // Deletion is deferred to the event loop instead of happening inside this call.
  old->deleteLater();
  // Removing the current widget can move the stack's current index, so a page that was shown is
  // made current again.
  if (shown) {
    pages_->setCurrentIndex(pageCode);
  }
  pageRenders_[pageCode] = std::move(render);
  // Render runs the new callback right away if this page is the shown one.
  Render();
}

QWidget* MainWindowView::PageView(std::uint16_t pageCode) const {
  // Qt answers null for an index with no widget.
  return pages_->widget(pageCode);
}

void MainWindowView::Render() {
  const MainWindowState& w = ctx_.window;
  const QString title = Utf8(w.title);
  if (windowTitle() != title) {
    setWindowTitle(title);
  }
  SetTextIfChanged(connect_, Utf8(w.connectText));
  SetTextIfChanged(clearErrors_, Utf8(w.clearErrorsText));
  SetTextIfChanged(open_, Utf8(w.openText));
  SetTextIfChanged(saveAs_, Utf8(w.saveAsText));
  SetTextIfChanged(graph_, Utf8(w.graphText));
  SetTextIfChanged(print_, Utf8(w.printText));
  SetTextIfChanged(settings_, Utf8(w.settingsText));
  SetTextIfChanged(models_, Utf8(w.modelsText));
  SetTextIfChanged(faq_, Utf8(w.faqText));
  SetTextIfChanged(info_, Utf8(w.infoText));

  // Only these ten controls follow IsEnabled. The logo, tabs, models, FAQ and info buttons are not
  // touched here.
  const std::pair<QWidget*, MainControl> switchable[] = {
      {connect_, MainControl::Connect},
      {clearErrors_, MainControl::ClearErrors},
      {open_, MainControl::Open},
      {saveAs_, MainControl::SaveAs},
      {graph_, MainControl::Graph},
      {print_, MainControl::Print},
      {settings_, MainControl::Settings},
      {stepBack_, MainControl::StepBack},
      {stepForward_, MainControl::StepForward},
      {slider_, MainControl::Slider},
  };
  for (const auto& [widget, control] : switchable) {
    widget->setEnabled(window_.IsEnabled(control));
  }

  SetTextIfChanged(errorCountLabel_, Utf8(w.errorCountLabel));
  SetTextIfChanged(hardwareIdLabel_, Utf8(w.hardwareIdLabel));
  SetTextIfChanged(hardwareSnLabel_, Utf8(w.hardwareSnLabel));
  SetTextIfChanged(ecuIdLabel_, Utf8(w.ecuIdLabel));
  SetTextIfChanged(errorCount_, Utf8(w.errorCount));
  SetTextIfChanged(hardwareId_, Utf8(w.hardwareId));
  SetTextIfChanged(hardwareSn_, Utf8(w.hardwareSn));
  SetTextIfChanged(ecuId_, Utf8(w.ecuId));
  SetTextIfChanged(time_, Utf8(w.timeText));
  SetTextIfChanged(totalTime_, Utf8(w.totalTimeText));

  RenderTabs();
  // If shownPage is past the page count, the stack keeps its current page and no page render runs.
  if (w.shownPage < AppContext::kPageCount) {
    if (pages_->currentIndex() != w.shownPage) {
      pages_->setCurrentIndex(w.shownPage);
    }
    // Pages still showing a placeholder have no callback, so they are skipped.
    if (pageRenders_[w.shownPage]) {
      pageRenders_[w.shownPage]();
    }
  }
}

void MainWindowView::RenderTabs() {
  const MainWindowState& w = ctx_.window;
  // The blocker keeps the removals, additions and selection below from firing currentChanged back
  // into MainWindow.
  const QSignalBlocker block(tabs_);
  // Labels are compared in their padded form, as they were added to the bar. The bar is rebuilt
  // only when the count or some label differs.
  bool same = tabs_->count() == static_cast<int>(w.tabs.size());
  for (int i = 0; same && i < tabs_->count(); ++i) {
    QString label = Utf8(w.tabs[static_cast<std::size_t>(i)].label);
    if (padTabs_) {
      label = "  " + label + "  ";
    }
    same = tabs_->tabText(i) == label;
  }
  if (!same) {
    // Any difference rebuilds the whole tab set, so the bar's order always matches w.tabs.
    while (tabs_->count() > 0) {
      tabs_->removeTab(0);
    }
    for (const auto& tab : w.tabs) {
      const QString label = Utf8(tab.label);
      tabs_->addTab(padTabs_ ? "  " + label + "  " : label);
    }
  }
  // A selectedTab beyond the current tab count is left alone, and the bar keeps its selection.
  if (tabs_->currentIndex() != w.selectedTab && w.selectedTab < tabs_->count()) {
    tabs_->setCurrentIndex(w.selectedTab);
  }
}

void MainWindowView::closeEvent(QCloseEvent* event) {
  // Once MainWindow has ended, the window closes without asking again.
  if (window_.Ended()) {
    event->accept();
    return;
  }
  // When MainWindow grants the close, the owner's onEnded callback runs, if one is set.
  if (window_.CloseRequest()) {
    event->accept();
    if (onEnded) {
      onEnded();
    }
    return;
  }
  // A refused close keeps the window open, and Render shows any state the request changed, such as
  // a message or a new title.
  event->ignore();
  Render();
}
