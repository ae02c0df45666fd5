#pragma once

#include <filesystem>
#include <string>

enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The modal windows' logic; each is run by the front end until its OK or Cancel.
class SettingsWindow;
class AboutWindow;
class ModelsWindow;
class CablePictureWindow;

// Every modal interaction of the core with the user. The Qt front end implements it with real
// windows; tests script the answers and fail on any box they did not expect.
class UiPort {
 public:
  virtual ~UiPort() = default;
  // An empty caption shows a box without a title (the link's missing-library messages).
  virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption,
                               MsgButtons buttons, MsgIcon icon) = 0;
  // Opens a document or web address with the desktop's default program; false when none could.
  virtual bool OpenWithDesktop(const std::string& pathOrUrl) = 0;

  // Modal windows: each returns when the window has been closed (its logic says IsDone()).
  // Without a front end for them a window counts as closed at once with Cancel.
  virtual void RunSettings(SettingsWindow& /*dialog*/) {}
  virtual void RunAbout(AboutWindow& /*dialog*/) {}
  virtual void RunModels(ModelsWindow& /*dialog*/) {}
  virtual void RunConnect(CablePictureWindow& /*dialog*/) {}
};
