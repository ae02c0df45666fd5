#include "sim/sim_trace.h"

#include <charconv>

std::unique_ptr<SimTrace> SimTrace::Create(const std::filesystem::path& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot create the trace file " + path.string();
    return nullptr;
  }
  // Line by line, so a trace of a program that crashed still ends with its last report.
  std::setvbuf(file, nullptr, _IOLBF, 512);
  return std::unique_ptr<SimTrace>(new SimTrace(file));
}

SimTrace::~SimTrace() {
  std::fclose(file_);
}

std::string SimTrace::Format(std::int64_t ms, const char* direction, const HidReport& report) {
  static constexpr char kHex[] = "0123456789abcdef";
  char number[24];
  const auto result = std::to_chars(number, number + sizeof number, ms);
  std::string line(number, result.ptr);
  line += ' ';
  line += direction;
  line += ' ';
  for (std::uint8_t byte : report) {
    line += kHex[byte >> 4];
    line += kHex[byte & 0x0F];
  }
  return line;
}

void SimTrace::Line(std::int64_t ms, const char* direction, const HidReport& report) {
  const std::string line = Format(ms, direction, report) + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  // A trace is read after something went wrong, often a crash: every line reaches the file.
  std::fflush(file_);
}
