#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class AppContext;
class MainWindow;
class QLabel;
class QLayout;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTabBar;
class QToolButton;

// The main window: the logo and the four fields at the top, the command buttons on the left,
// the tab control hosting the seven pages by page code, and the replay bar. It forwards clicks
// to MainWindow and renders the context's MainWindowState.
class MainWindowView : public QWidget {
 public:
  MainWindowView(MainWindow& window, AppContext& context, QWidget* parent = nullptr);

  // Hosts a page's view in place of the neutral placeholder; render (may be empty) redraws it
  // from its logic while it is the shown page.
  void SetPageView(std::uint16_t pageCode, QWidget* view, std::function<void()> render = {});
  QWidget* PageView(std::uint16_t pageCode) const;

  // Brings every control up to date with the display state.
  void Render();

  // Called once the exit path has let the window go.
  std::function<void()> onEnded;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The parts of the window, top to bottom and left to right; each creates its controls.
  QWidget* BuildHeader(double scale);
  QLayout* BuildHardwareFields();
  QLayout* BuildButtons();
  QWidget* BuildTabs();  // the tab control, and the frame of the pages it switches
  QLayout* BuildReplayBar();
  QPushButton* AddButton(int id, void (MainWindow::*command)());
  QLabel* AddValue(int id);
  QLabel* AddLabel(int id);
  void RenderTabs();

  MainWindow& window_;
  AppContext& ctx_;
  bool padTabs_ = false;

  QToolButton* logo_ = nullptr;
  QLabel* errorCountLabel_ = nullptr;
  QLabel* errorCount_ = nullptr;
  QLabel* hardwareIdLabel_ = nullptr;
  QLabel* hardwareId_ = nullptr;
  QLabel* hardwareSnLabel_ = nullptr;
  QLabel* hardwareSn_ = nullptr;
  QLabel* ecuIdLabel_ = nullptr;
  QLabel* ecuId_ = nullptr;

  QPushButton* connect_ = nullptr;
  QPushButton* clearErrors_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* saveAs_ = nullptr;
  QPushButton* graph_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* settings_ = nullptr;
  QPushButton* models_ = nullptr;
  QPushButton* faq_ = nullptr;
  QPushButton* info_ = nullptr;

  QTabBar* tabs_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  std::array<std::function<void()>, 7> pageRenders_;

  QPushButton* stepBack_ = nullptr;
  QSlider* slider_ = nullptr;
  QPushButton* stepForward_ = nullptr;
  QLabel* time_ = nullptr;
  QLabel* totalTime_ = nullptr;
  QLabel* counter_ = nullptr;
};
