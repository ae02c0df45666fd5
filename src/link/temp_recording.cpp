#include "link/temp_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

TempRecording::~TempRecording() {
  Close();
}

bool TempRecording::Create(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  size_ = 0;
  return fd_ >= 0;
}

bool TempRecording::Append(const HidReport& record) {
  if (fd_ < 0) {
    return false;
  }
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t n = ::write(fd_, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      // Never leave half a record behind: the file must stay a whole number of records.
      const int cut = ::ftruncate(fd_, size_);
      static_cast<void>(cut);  // best effort: a file with a torn tail is refused when loaded
      Close();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  size_ += static_cast<long long>(record.size());
  return true;
}

void TempRecording::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}
