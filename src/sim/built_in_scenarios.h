#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/sim_scenario.h"

// The scenarios that ship with the program, written in the scenario format, and the lookup
// that turns "--simulate=NAME|FILE" into a scenario.
class BuiltInScenarios {
 public:
  static constexpr std::string_view kDefault = "polled";

  static std::vector<std::string> Names();
  // The scenario text of a built-in, empty for an unknown name.
  static std::string Text(std::string_view name);
  // A built-in by name, else a scenario file by path; empty picks the default. On failure the
  // message names the file and line, or the unknown name and the names there are.
  static std::optional<SimScenario> Resolve(const std::string& nameOrPath, std::string& error);
};
