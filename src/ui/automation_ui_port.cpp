/*
 * Plays the UI port for automation: message boxes are recorded and answered from the queue,
 * desktop opens are only recorded, and modal dialogs run script commands until they close.
 */
#include "ui/automation_ui_port.h"

#include <QDialog>

MsgAnswer AutomationUiPort::MessageBox(const std::string& text, const std::string& caption,
                                       MsgButtons buttons, MsgIcon /*icon*/) {
  boxes.push_back(Box{caption, text});
  if (!answers.empty()) {
    const MsgAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // With no queued answer the runner is told, which ends the run, and the box returns No for
  // YesNo, Cancel for OkCancel, else Ok.
  if (onUnanswered) {
    onUnanswered(boxes.back());
  }
  return buttons == MsgButtons::YesNo
             ? MsgAnswer::No
             : (buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel : MsgAnswer::Ok);
}

bool AutomationUiPort::OpenWithDesktop(const std::string& pathOrUrl) {
  opened.push_back(pathOrUrl);
  return true;
}

void AutomationUiPort::RunModal(QDialog& view, const std::function<bool()>& done) {
  view.show();
  // Without the hook the dialog is shown and hidden again at once.
  if (runUntil) {
    runUntil(done);
  }
  view.hide();
}
