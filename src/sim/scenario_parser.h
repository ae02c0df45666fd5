#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "sim/sim_scenario.h"

// Reads the scenario format: "[module]", "[faults]" and "[ecu]" sections of "key = value" lines,
// "#" comments. A text with any fault yields no scenario and one message naming the line.
class ScenarioParser {
 public:
  // sourceName names the text in messages: the file path, or "built-in scenario polled".
  std::optional<SimScenario> Parse(std::string_view text, const std::string& sourceName,
                                   std::string& error);
  std::optional<SimScenario> ParseFile(const std::filesystem::path& path, std::string& error);

  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
};
