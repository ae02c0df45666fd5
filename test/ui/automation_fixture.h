#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/settings_temp_folder.h"
#include "ui/application.h"
#include "ui/theme.h"

// Runs the program's automation mode in this process, in folders of the test's own.
struct AutomationFixture : ::testing::Test {
  struct Run {
    int code = -1;
    std::string out;
    std::string err;

    // The dump lines that start with the given text.
    std::vector<std::string> Lines(const std::string& start) const {
      std::vector<std::string> lines;
      std::istringstream in(out);
      for (std::string line; std::getline(in, line);) {
        if (line.rfind(start, 0) == 0) {
          lines.push_back(line);
        }
      }
      return lines;
    }
    bool Has(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
  };

  TempFolder folder;
  std::filesystem::path settingsFile = folder.Path() / "settings.conf";
  std::filesystem::path traceFile = folder.Path() / "trace.txt";

  void SetUp() override { ApplyDarkTheme(*qApp); }

  static std::string ScriptFile(const std::string& name) {
    return (std::filesystem::path(TESMAR_TEST_DATA_DIR).parent_path() / "ui" / "scripts" / name)
        .string();
  }

  // A settings file as a returning user has it, plus any lines given.
  void ReturningUser(char language = '\x01', const std::string& more = {}) {
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(language));
    WriteBytes(settingsFile, std::string("[Software\\Quelvar\\Tesmar]\n") +
                                 "Settings=\\x01\\x01\\x01\\x01\\x01\\x06\\x01\\x01\\x01\\x01\n"
                                 "HLColor=122\nFAQ=1001\nChart0=0\nChart1=1\nChart2=2\nChart3=3\n"
                                 "OpenSave=" +
                                 folder.Path().string() + "\nLanguage=" + code + "\n" + more);
  }

  // Runs a script file of test/ui/scripts, or a script text when inline is set.
  Run RunScript(const std::string& script, const std::string& simulate = {}, int dpi = 0,
                bool inlineText = false) {
    std::filesystem::path file = ScriptFile(script);
    if (inlineText) {
      file = folder.Path() / "script.txt";
      WriteBytes(file, script);
    }
    StartOptions options;
    options.script = file;
    options.settingsFile = settingsFile;
    options.workFolder = folder.Path();
    options.dpi = dpi;
    if (!simulate.empty()) {
      options.simulate = true;
      options.scenario = simulate;
      options.simTrace = traceFile;
    }
    std::ostringstream out;
    std::ostringstream err;
    Run run;
    run.code = RunApplication(options, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  // The trace lines of output reports whose payload starts with the given bytes (hex).
  std::vector<std::string> Sent(const std::string& hexStart) const {
    std::vector<std::string> lines;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
      const auto out = line.find(" OUT 00");
      if (out != std::string::npos && line.compare(out + 7, hexStart.size(), hexStart) == 0) {
        lines.push_back(line);
      }
    }
    return lines;
  }
};
