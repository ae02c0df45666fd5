/*
 * Defines the main window's numeric control ids and the plain data the window shows: captions,
 * field values, which buttons take clicks, and the tab list with the selected tab and shown page.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Main-window control ids.
namespace main_window_ctl {
constexpr int kConnect = 1;
constexpr int kSaveAs = 3;
constexpr int kOpen = 4;
constexpr int kInfo = 5;
constexpr int kClearErrors = 6;
constexpr int kModels = 7;
constexpr int kFaq = 8;
constexpr int kSettings = 10;
constexpr int kGraph = 11;
constexpr int kPrint = 1466;
constexpr int kStepBack = 1574;
constexpr int kStepForward = 1575;
constexpr int kTabs = 1001;
constexpr int kSlider = 1060;
constexpr int kErrorCountLabel = 1005;
constexpr int kErrorCount = 1006;
constexpr int kHardwareIdLabel = 1007;
constexpr int kHardwareId = 1008;
constexpr int kHardwareSnLabel = 1009;
constexpr int kHardwareSn = 1010;
constexpr int kEcuIdLabel = 1011;
constexpr int kEcuId = 1012;
constexpr int kTime = 1313;
constexpr int kTotalTime = 1314;
constexpr int kReplayCounter = 1467;
constexpr int kLogo = 1547;
}  // namespace main_window_ctl

// What the main window shows: written by the session controller and the window's logic, rendered
// by the Qt view after each tick.
struct MainWindowState {
  struct Tab {
    std::string label;
    // The page code this tab opens; SelectTab passes it to ShowPage, which writes it to both
    // shownPage and the session's currentPage.
    std::uint16_t page = 0;
  };

  std::string title;
  // Captions.
  std::string connectText, clearErrorsText, saveAsText, openText, settingsText, graphText,
      printText, modelsText, faqText, infoText;
  std::string errorCountLabel, hardwareIdLabel, hardwareSnLabel, ecuIdLabel;
  // Values.
  std::string errorCount = "---";
  std::string hardwareId = "---";
  std::string hardwareSn = "---";
  std::string ecuId = "---";
  std::string timeText, totalTimeText;

  // The session's half of MainWindow::IsEnabled; Open and Settings start true because no session
  // runs at start-up.
  bool connectEnabled = false;
  bool clearErrorsEnabled = false;
  bool saveAsEnabled = false;
  bool openEnabled = true;
  bool settingsEnabled = true;
  bool graphEnabled = false;
  bool printEnabled = false;
  bool stepBackEnabled = false;
  bool stepForwardEnabled = false;

  std::vector<Tab> tabs;
  // Index into tabs. SelectTab ignores an index outside them, and each tick copies this index into
  // the session, where Connect reads 0 as FI and 1 as ABS.
  int selectedTab = 0;
  std::uint16_t shownPage = 0;
};
