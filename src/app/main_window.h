#pragma once

#include <filesystem>
#include <functional>

#include "link/module_commands.h"

class AppContext;
class InstanceLock;

// The main window's controls that are enabled and disabled as the session goes.
enum class MainControl {
  Connect,
  ClearErrors,
  Open,
  SaveAs,
  Graph,
  Print,
  Settings,
  StepBack,
  StepForward,
  Slider,
};

// Main-window commands that other parts of the program provide; an empty one does nothing, and a
// button that runs it stays disabled.
struct MainWindowCommands {
  std::function<void(const std::filesystem::path&)> openSessionFile;  // named on the command line
  std::function<void()> saveAs;
  std::function<void()> open;
  std::function<void()> graph;
  std::function<void()> print;
  std::function<void()> stepBack;
  std::function<void()> stepForward;
  std::function<void()> sliderReleased;
  std::function<void()> installerHandOver;  // on exit, before the language is stored
  std::function<void()> startUpdate;        // on exit, last
};

// What start-up learns from outside: the screen and the command line.
struct StartupInputs {
  int logicalDpiY = 96;
  std::filesystem::path sessionFile;  // opened on the twentieth tick
};

// The main window's logic: start-up, each step after what it needs (settings, then language,
// then labels, then timers), the buttons' commands other than those the session controller
// owns, which of the buttons take clicks, and the exit path. The window's display state is the
// context's MainWindowState; the Qt view renders it.
class MainWindow {
 public:
  static constexpr char kLeftoverInstaller[] = "Setup_Tesmar.exe";
  static constexpr char kLeftoverVersionFile[] = "Vozurevi.txt";
  static constexpr char kFaqEnglish[] = "FAQ_Tesmar_en.pdf";
  static constexpr char kFaqGerman[] = "FAQ_Tesmar_de.pdf";
  static constexpr int kClearPauseMs = 2000;

  MainWindow(AppContext& context, InstanceLock& lock);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Start-up: display scale, leftover installer files, settings, language, labels, disabled
  // buttons, the single-instance rule, the timers.
  void Initialize(const StartupInputs& inputs);
  double DisplayScale() const { return displayScale_; }

  // Buttons.
  void ConnectCommand();
  void ClearErrorsCommand();
  void InfoCommand();
  void ModelsCommand();
  void FaqCommand();
  void SettingsCommand();
  void LogoCommand();
  void SaveAsCommand() { Run(commands.saveAs); }
  void OpenCommand() { Run(commands.open); }
  void GraphCommand() { Run(commands.graph); }
  void PrintCommand() { Run(commands.print); }
  void StepBackCommand() { Run(commands.stepBack); }
  void StepForwardCommand() { Run(commands.stepForward); }
  void SliderReleased() { Run(commands.sliderReleased); }
  void TabSelected(int index);

  // Whether the control takes clicks: the session allows it (the state's flag) and, for those
  // carried out by another part of the program, that part is there (its command is set). The
  // slider moves through the same replay as the step buttons: the session allows it while it
  // allows either of them.
  bool IsEnabled(MainControl control) const;

  // The window's close request: the unsaved-recording question (when askUnsaved), "Stop", the
  // reader, the module, the language, the lock. False when the window stays open.
  bool CloseRequest(bool askUnsaved = true);
  bool Ended() const { return ended_; }

  MainWindowCommands commands;

 private:
  static void Run(const std::function<void()>& command) {
    if (command) {
      command();
    }
  }
  void ClearErrors();
  void OpenPendingFile();

  AppContext& ctx_;
  InstanceLock& lock_;
  ModuleCommands moduleCommands_;
  double displayScale_ = 1.0;
  std::filesystem::path pendingFile_;
  bool ended_ = false;
};
