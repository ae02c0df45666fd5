#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/qt_ui_port.h"

// The automation mode's UiPort: message boxes take the script's queued answers and are kept for
// the next dump, the desktop is not asked to open anything (what it would open is kept for the
// dump), and a modal window runs the script's next commands until it closes.
class AutomationUiPort : public QtUiPort {
 public:
  struct Box {
    std::string caption;
    std::string text;
  };

  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override;
  bool OpenWithDesktop(const std::string& pathOrUrl) override;

  std::deque<MsgAnswer> answers;
  std::vector<Box> boxes;           // since the last dump
  std::vector<std::string> opened;  // since the last dump
  // A box came with no answer queued: the run ends.
  std::function<void(const Box&)> onUnanswered;
  // Runs the script's commands until the predicate holds (or the run ends).
  std::function<void(const std::function<bool()>&)> runUntil;

 protected:
  void RunModal(QDialog& view, const std::function<bool()>& done) override;
};
