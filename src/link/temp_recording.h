#pragma once

#include <filesystem>

#include "base/hid_report.h"

// The recording in progress: 65-byte records appended straight to the file, so that a crash loses
// at most the record being written. A failed or short write cuts the file back to whole records
// and ends the recording; the reports go on being published.
class TempRecording {
 public:
  TempRecording() = default;
  ~TempRecording();
  TempRecording(const TempRecording&) = delete;
  TempRecording& operator=(const TempRecording&) = delete;

  // Creates (or truncates) the file; false when it cannot be created.
  bool Create(const std::filesystem::path& path);
  bool Append(const HidReport& record);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  long long size_ = 0;
};
