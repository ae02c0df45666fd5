#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What the command line asks for. The window system's own switches (such as "-platform
// offscreen") are taken out before this sees the arguments.
struct StartOptions {
  std::filesystem::path sessionFile;   // the first argument that is not a switch: opened later
  bool simulate = false;               // --simulate[=NAME|FILE]: the virtual vehicle
  std::string scenario;                // its built-in name or scenario file; empty: the default
  std::filesystem::path simTrace;      // --sim-trace FILE
  std::filesystem::path script;        // --script FILE: automation mode on virtual time
  std::filesystem::path settingsFile;  // --settings FILE: in place of the user's settings file
  std::filesystem::path workFolder;    // --work-folder DIR: in place of the current folder
  int dpi = 0;                         // --dpi N: in place of the screen's logical DPI
  bool help = false;                   // --help
  std::string error;                   // not empty: the command line could not be used
};

StartOptions ParseCommandLine(const std::vector<std::string>& args);
// The usage text for --help and for a bad command line.
std::string CommandLineUsage();
