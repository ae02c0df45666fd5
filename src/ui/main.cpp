/*
 * The program's entry point builds the Qt application, applies the dark theme and parses the
 * arguments after the program name into start options. It then prints usage and exits with 0,
 * reports the error with usage and exits with 2, or runs the application and returns its result.
 */
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "ui/application.h"
#include "ui/theme.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes out the window system's own switches
  ApplyDarkTheme(app);
  const QStringList arguments = QApplication::arguments();
  std::vector<std::string> args;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    args.push_back(arguments[i].toStdString());
  }
  const StartOptions options = ParseCommandLine(args);
  if (options.help) {
    std::cout << CommandLineUsage();
    return 0;
  }
  if (!options.error.empty()) {
    std::cerr << "tesmar: " << options.error << "\n" << CommandLineUsage();
    return 2;
  }
  return RunApplication(options, std::cout, std::cerr);
}
