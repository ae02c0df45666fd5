/*
 * Holds an exclusive, non-blocking flock on a descriptor kept open until Release, so the lock
 * lasts as long as the process does.
 */
#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

bool InstanceLock::TryAcquire() {
  if (fd_ >= 0) {
    return true;
  }
  const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    // If the file cannot be opened, this counts as acquired.
    return true;
  }
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Only EWOULDBLOCK means another holder; any other flock failure also counts as acquired.
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return !taken;
  }
  fd_ = fd;
  return true;
}

void InstanceLock::Release() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }
}

std::filesystem::path InstanceLock::DefaultFile() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute runtime folder is used; for uid 1000 without one, the file is
  // tesmar-1000.lock in the temporary folder.
  if (runtime != nullptr && runtime[0] == '/') {
    return std::filesystem::path(runtime) / kFileName;
  }
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) {
    temp = "/tmp";
  }
  return temp / ("tesmar-" + std::to_string(::getuid()) + ".lock");
}
