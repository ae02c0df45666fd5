#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/ui_port.h"

// A UiPort for tests: every message box is recorded; answers come from a queue, and a box with
// no queued answer fails the test (unless the test allows any box). Modal windows run the
// test's function for them (which acts on the window and closes it) and are counted.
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
    if (onBox) {
      onBox();
    }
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

  void RunSettings(SettingsWindow& dialog) override {
    ++settingsRuns;
    if (onSettings) {
      onSettings(dialog);
    }
  }
  void RunAbout(AboutWindow& dialog) override {
    ++aboutRuns;
    if (onAbout) {
      onAbout(dialog);
    }
  }
  void RunModels(ModelsWindow& dialog) override {
    ++modelsRuns;
    if (onModels) {
      onModels(dialog);
    }
  }
  void RunConnect(CablePictureWindow& dialog) override {
    ++connectRuns;
    if (onConnect) {
      onConnect(dialog);
    }
  }

  std::deque<MsgAnswer> answers;
  std::vector<Box> boxes;
  std::vector<std::string> opened;
  bool allowUnexpected = false;
  bool openSucceeds = true;

  std::function<void()> onBox;  // while a box is up: what the program does meanwhile
  std::function<void(SettingsWindow&)> onSettings;
  std::function<void(AboutWindow&)> onAbout;
  std::function<void(ModelsWindow&)> onModels;
  std::function<void(CablePictureWindow&)> onConnect;
  int settingsRuns = 0;
  int aboutRuns = 0;
  int modelsRuns = 0;
  int connectRuns = 0;
};
