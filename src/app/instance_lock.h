#pragma once

#include <filesystem>

// The single-instance rule: the first instance holds a lock on a file in the user's runtime
// folder; the system releases it when that process ends, however it ends. A second instance
// finds the lock taken and runs in offline mode.
class InstanceLock {
 public:
  static constexpr char kFileName[] = "Rozuzuve Ruvazezaze Revida Quelvar.lock";

  explicit InstanceLock(std::filesystem::path file) : file_(std::move(file)) {}
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process now holds the lock (the first instance). When the lock file cannot
  // be made at all there is no telling, and the program runs as the first instance.
  bool TryAcquire();
  void Release();
  bool Held() const { return fd_ >= 0; }
  const std::filesystem::path& File() const { return file_; }

  // $XDG_RUNTIME_DIR/<kFileName>, or a per-user file in the temporary folder without one.
  static std::filesystem::path DefaultFile();

 private:
  std::filesystem::path file_;
  int fd_ = -1;
};
