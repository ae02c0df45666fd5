/*
 * Walks the arguments once into StartOptions: switches take "--name=value" or "--name value", the
 * first bare argument is the session file, and the first error ends the walk. A help switch does
 * not stop parsing, and later arguments are still checked.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

StartOptions ParseCommandLine(const std::vector<std::string>& args) {
  StartOptions options;
  bool fileTaken = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--name=value" or "--name value".
    auto value = [&](std::string_view name, std::string& out) {
      if (arg.size() > name.size() && arg[name.size()] == '=') {
        out = arg.substr(name.size() + 1);
        return true;
      }
      if (i + 1 < args.size()) {
        out = args[++i];
        return true;
      }
      options.error = std::string(name) + " needs a value";
      return false;
    };
    auto is = [&](std::string_view name) {
      // The size is checked by the first test or by StartsWith, so "--scriptx" does not match
      // "--script".
      return arg == name || (StartsWith(arg, name) && arg[name.size()] == '=');
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--simulate") {
      options.simulate = true;
    } else if (StartsWith(arg, "--simulate=")) {
      options.simulate = true;
      // 11 is the length of "--simulate="; an empty name leaves the default scenario.
      options.scenario = arg.substr(11);
    } else if (is("--sim-trace")) {
      if (value("--sim-trace", text)) {
        options.simTrace = text;
      }
    } else if (is("--script")) {
      if (value("--script", text)) {
        options.script = text;
      }
    } else if (is("--settings")) {
      if (value("--settings", text)) {
        options.settingsFile = text;
      }
    } else if (is("--work-folder")) {
      if (value("--work-folder", text)) {
        options.workFolder = text;
      }
    } else if (is("--dpi")) {
      if (value("--dpi", text)) {
        int dpi = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), dpi);
        // The whole text must parse and be above zero: "12x", "0" and "-5" are each refused.
        if (ec != std::errc() || end != text.data() + text.size() || dpi <= 0) {
          options.error = "--dpi needs a positive whole number, not \"" + text + "\"";
        } else {
          options.dpi = dpi;
        }
      }
    } else if (StartsWith(arg, "--")) {
      options.error = "unknown switch " + arg;
    } else if (!fileTaken) {
      options.sessionFile = arg;
      fileTaken = true;
    }
    // Stopping here leaves the error naming the first bad argument.
    if (!options.error.empty()) {
      break;
    }
  }
  return options;
}

std::string CommandLineUsage() {
  return "Usage: tesmar [options] [SESSION.KDS]\n"
         "  --simulate[=NAME|FILE]  use the virtual vehicle (a built-in scenario or a file)\n"
         "  --sim-trace FILE        write what crosses the virtual module's cable to FILE\n"
         "  --script FILE           run a script of user actions on virtual time and exit\n"
         "  --settings FILE         keep the settings in FILE\n"
         "  --work-folder DIR       temporary and export files in DIR (default: current)\n"
         "  --dpi N                 take N as the screen's logical DPI\n"
         "  -platform offscreen     run without a display\n";
}
