#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/ui_port.h"

// A UiPort for tests: every message box is recorded; answers come from a queue, and a box with
// no queued answer fails the test (unless the test allows any box).
class ScriptedUi : public UiPort {
 public:
  struct Box {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
  };

  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override {
    boxes.push_back(Box{text, caption, buttons, icon});
    if (!answers.empty()) {
      const MsgAnswer answer = answers.front();
      answers.pop_front();
      return answer;
    }
    if (!allowUnexpected) {
      ADD_FAILURE() << "unexpected message box: \"" << text << "\" (" << caption << ")";
    }
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
  }

  bool OpenWithDesktop(const std::string& pathOrUrl) override {
    opened.push_back(pathOrUrl);
    return openSucceeds;
  }

  std::deque<MsgAnswer> answers;
  std::vector<Box> boxes;
  std::vector<std::string> opened;
  bool allowUnexpected = false;
  bool openSucceeds = true;
};
