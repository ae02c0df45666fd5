#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// What a bug report needs: link open/close, lost links, refused files, failed writes. Appends to
// a size-capped file (the old one is kept once as ".1"); silent when it has no file.
class Logger {
 public:
  Logger() = default;
  explicit Logger(std::filesystem::path file, std::uintmax_t maxBytes = 512 * 1024,
                  LogLevel level = LogLevel::Info);

  void Write(LogLevel level, std::string_view text);
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warn(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

 private:
  std::filesystem::path file_;
  std::uintmax_t maxBytes_ = 0;
  LogLevel level_ = LogLevel::Info;
  std::mutex mutex_;
};
