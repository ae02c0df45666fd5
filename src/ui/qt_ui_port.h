#pragma once

#include <functional>
#include <vector>

#include "base/ui_port.h"

class QDialog;
class QWidget;

// UiPort with Qt: message boxes, the desktop's default programs, and the modal windows run with
// their views. Keeps the open modal windows so that they can be redrawn after timer ticks.
class QtUiPort : public UiPort {
 public:
  QtUiPort() = default;
  ~QtUiPort() override = default;

  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override;
  bool OpenWithDesktop(const std::string& pathOrUrl) override;
  void RunSettings(SettingsWindow& dialog) override;
  void RunAbout(AboutWindow& dialog) override;
  void RunModels(ModelsWindow& dialog) override;
  void RunConnect(CablePictureWindow& dialog) override;

  // The main window: the parent of every window this opens; its display scale picks pictures.
  void SetMainWindow(QWidget* window, double displayScale) {
    mainWindow_ = window;
    displayScale_ = displayScale;
  }
  // The open modal windows, innermost last.
  std::vector<QDialog*> OpenDialogs() const;
  void RenderOpenDialogs();

 protected:
  // Runs a modal window until its logic says it is done: here, the window's own event loop.
  virtual void RunModal(QDialog& view, const std::function<bool()>& done);
  // Where a new window goes: over the innermost open one.
  QWidget* ParentWindow() const;

 private:
  struct OpenWindow {
    QDialog* view;
    std::function<void()> render;
  };
  void Run(QDialog& view, std::function<void()> render, const std::function<bool()>& done);

  QWidget* mainWindow_ = nullptr;
  double displayScale_ = 1.0;
  std::vector<OpenWindow> open_;
};
