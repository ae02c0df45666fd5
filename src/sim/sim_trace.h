#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/hid_report.h"

// The --sim-trace file: one line per report on the virtual USB cable,
// "<virtual ms> OUT <130 hex digits>" or "<virtual ms> IN <130 hex digits>".
class SimTrace {
 public:
  // Null with a message when the file cannot be created.
  static std::unique_ptr<SimTrace> Create(const std::filesystem::path& path, std::string& error);
  ~SimTrace();
  SimTrace(const SimTrace&) = delete;
  SimTrace& operator=(const SimTrace&) = delete;

  void Out(std::int64_t ms, const HidReport& report) { Line(ms, "OUT", report); }
  void In(std::int64_t ms, const HidReport& report) { Line(ms, "IN", report); }

  // The line for one report, without the line end.
  static std::string Format(std::int64_t ms, const char* direction, const HidReport& report);

 private:
  explicit SimTrace(std::FILE* file) : file_(file) {}
  void Line(std::int64_t ms, const char* direction, const HidReport& report);

  std::FILE* file_;
};
