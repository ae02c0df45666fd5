/*
 * Appends timestamped, level-named lines to one file, renaming it once to ".1" when it passes the
 * size cap; a mutex serialises writers.
 */
#include "base/logger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

Logger::Logger(std::filesystem::path file, std::uintmax_t maxBytes, LogLevel level)
    : file_(std::move(file)), maxBytes_(maxBytes), level_(level) {}

void Logger::Write(LogLevel level, std::string_view text) {
  // A default-constructed Logger has an empty path and writes nothing; levels below the threshold
  // are dropped.
  if (file_.empty() || level < level_) {
    return;
  }
  static constexpr const char* kNames[] = {"debug", "info", "warning", "error"};
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

  std::lock_guard<std::mutex> lock(mutex_);
  std::error_code ec;
  // A failed size query sets ec and skips the rename; an existing ".1" is replaced, so one old
  // file is kept.
  if (std::filesystem::file_size(file_, ec) > maxBytes_ && !ec) {
    std::filesystem::rename(file_, std::filesystem::path(file_.string() + ".1"), ec);
  }
  // The file is opened per line; a failed open drops the line silently.
  if (std::FILE* f = std::fopen(file_.c_str(), "a")) {
    std::fprintf(f, "%s %s %.*s\n", stamp, kNames[static_cast<int>(level)],
                 static_cast<int>(text.size()), text.data());
    std::fclose(f);
  }
}
