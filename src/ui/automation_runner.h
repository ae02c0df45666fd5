#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class AppContext;
class AutomationUiPort;
class MainWindow;
class MainWindowView;
class QWidget;
class VirtualClock;

// One command of an automation script.
struct AutomationCommand {
  int line = 0;
  std::string verb;  // wait click tab check type select answer dump shot quit
  std::string id;    // control id (click, check, type, select)
  std::string text;  // typed or selected text, answer, file name, on/off
  long number = 0;   // wait ticks, tab index
};

// Runs a script of user actions against the program on virtual time (the README describes the
// format). Exit codes: 0 done, 2 script error, 3 a message box with no answer queued.
class AutomationRunner {
 public:
  static constexpr int kScriptError = 2;
  static constexpr int kUnansweredBox = 3;

  // The script's text as commands; false with a message naming the line on the first fault.
  static bool Parse(const std::string& text, std::vector<AutomationCommand>& commands,
                    std::string& error);

  AutomationRunner(VirtualClock& clock, AppContext& context, MainWindow& window,
                   MainWindowView& mainView, AutomationUiPort& ui, std::ostream& out,
                   std::ostream& err);
  ~AutomationRunner();

  // Runs the script file to its end (or quit, or the first error); ends the program's session
  // the way the window's close does, without the unsaved-recording question.
  int Run(const std::filesystem::path& script);
  int Run(const std::string& name, const std::string& text);

 private:
  void RunUntil(const std::function<bool()>& done);
  void Execute(const AutomationCommand& command);
  void Finish(int code, const std::string& message = {});
  void RenderAll();
  QWidget* ActiveWindow() const;
  QWidget* Control(const AutomationCommand& command, bool mustBeEnabled);
  void Click(const AutomationCommand& command);
  void Dump(const AutomationCommand& command);
  void Shot(const AutomationCommand& command);

  VirtualClock& clock_;
  AppContext& ctx_;
  MainWindow& window_;
  MainWindowView& mainView_;
  AutomationUiPort& ui_;
  std::ostream& out_;
  std::ostream& err_;

  std::string name_;
  std::vector<AutomationCommand> commands_;
  std::size_t next_ = 0;
  const AutomationCommand* current_ = nullptr;
  bool finished_ = false;
  int code_ = 0;
};
