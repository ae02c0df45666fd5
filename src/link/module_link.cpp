#include "link/module_link.h"

#include <algorithm>

#include "base/clock.h"
#include "base/logger.h"
#include "base/session_state.h"

namespace {

constexpr std::uint8_t kItemRecordMark = 0x56;  // "V"
constexpr int kFailedReadPauseMs = 5;

void CopyText(HidReport& report, std::size_t offset, const std::string& text) {
  const std::size_t n = std::min<std::size_t>(text.size(), 10);
  std::copy_n(text.begin(), n, report.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

ModuleLink::ModuleLink(HidBackend& backend, UiPort& ui, SessionState& session, Clock& clock,
                       Logger* logger)
    : device_(backend, ui, logger), session_(session), clock_(clock), logger_(logger) {}

ModuleLink::~ModuleLink() {
  StopReader();
  CloseTempRecording();
}

bool ModuleLink::SendReport() {
  outputReport[0] = 0;
  const bool ok = device_.WriteHandle() != kNoHidHandle &&
                  device_.WriteHandle() != kInvalidHidHandle &&
                  device_.Backend().Write(device_.WriteHandle(), outputReport);
  lastIoResult_ = ok ? 1 : 0;
  return ok;
}

void ModuleLink::ClearOutputReport() {
  std::fill_n(outputReport.begin(), 64, std::uint8_t{0});
}

ReadOutcome ModuleLink::ReadOne(int timeoutMs) {
  HidReport report{};
  const HidHandle handle = device_.ReadHandle();
  const ReadStatus status = handle == kNoHidHandle || handle == kInvalidHidHandle
                                ? ReadStatus::Failed
                                : device_.Backend().Read(handle, report, timeoutMs);
  if (status == ReadStatus::Timeout) {
    return ReadOutcome::Timeout;
  }
  lastIoResult_ = status == ReadStatus::Ok ? 1 : 0;
  if (status == ReadStatus::Failed) {
    readFailed_ = true;
    return ReadOutcome::ReadFailed;
  }
  {
    std::lock_guard<std::mutex> lock(buffers_);
    lastRawReport_ = report;
  }

  const bool itemRecord = report[1] == kItemRecordMark;
  const unsigned length = report[4];
  if (!itemRecord && length + 5 >= 64) {
    std::lock_guard<std::mutex> lock(buffers_);
    std::fill_n(inputReport_.begin(), 64, std::uint8_t{0});
    return ReadOutcome::TooLong;
  }
  if (!itemRecord && Iso14230Checksum(&report[1], length + 4) != report[length + 5]) {
    return ReadOutcome::BadChecksum;
  }
  if (reportPending_) {
    return ReadOutcome::Dropped;
  }
  if (itemRecord) {
    session_.ecuMode = ecu_mode::kFiItemList;
  }

  HidReport published = report;
  if (!recordingStarted_) {
    if (readerStop_) {
      return ReadOutcome::Stopped;
    }
    WriteHeaderRecord(published);
    // The report that started the recording gives way to the header, as the file format has it:
    // what follows publishes and records an empty record.
    std::fill_n(published.begin(), 64, std::uint8_t{0});
  }
  // Behind a frame's checksum is only leftover (the length rule above keeps the checksum within
  // byte 63); an item record's byte 4 is a value, not a length, and zeroing behind it would wipe
  // the item numbers at bytes 33..52.
  if (!itemRecord) {
    std::fill(published.begin() + published[4] + 6, published.begin() + 64, std::uint8_t{0});
  }
  published[0] = static_cast<std::uint8_t>(session_.currentPage.load() & 0xFF);
  if (tempFileOpen_ && !readerStop_) {
    std::unique_lock<std::mutex> lock(recordingLock_);
    if (!recording_.Append(published)) {
      tempFileOpen_ = false;
      const std::filesystem::path path = tempPath_;
      // Logged outside the lock: the GUI thread may be waiting for it to close the recording.
      lock.unlock();
      if (logger_ != nullptr) {
        logger_->Error("recording stopped: cannot write " + path.string());
      }
    }
  }
  {
    std::lock_guard<std::mutex> lock(buffers_);
    inputReport_ = published;
  }
  reportPending_ = true;
  ++recordCount_;
  return ReadOutcome::Published;
}

void ModuleLink::WriteHeaderRecord(const HidReport& trigger) {
  HidReport header{};
  header[64] = trigger[64];
  {
    std::lock_guard<std::mutex> lock(header_);
    CopyText(header, 10, headerId_);
    CopyText(header, 20, headerSerial_);
  }
  header[30] = '2';
  header[31] = '0';
  header[32] = '0';

  bool created = false;
  std::filesystem::path path;
  {
    std::lock_guard<std::mutex> lock(recordingLock_);
    path = tempPath_;
    // Set under the lock, so that a CloseTempRecording on the GUI thread comes wholly before or
    // wholly after this recording's start.
    recordingStarted_ = true;
    created = !tempPath_.empty() && recording_.Create(tempPath_);
    tempFileOpen_ = created && recording_.Append(header);
  }
  if (!created && logger_ != nullptr) {
    logger_->Warn("cannot create the recording " + path.string());
  }
}

void ModuleLink::ReaderLoop() {
  for (;;) {
    const ReadOutcome outcome = ReadOne(kReaderPollMs);
    if (outcome == ReadOutcome::Stopped || readerStop_) {
      break;
    }
    if (outcome == ReadOutcome::ReadFailed) {
      // A lost module fails every read at once; a short pause keeps the retry from eating a core.
      clock_.SleepMs(kFailedReadPauseMs);
    }
  }
}

void ModuleLink::StartReader() {
  StopReader();
  readerStop_ = false;
  readerExited_ = false;
  readFailed_ = false;
  if (inlineReader_) {
    inlineActive_ = true;
    return;
  }
  reader_ = std::thread([this] { ReaderLoop(); });
}

void ModuleLink::PumpReader() {
  while (inlineActive_ && !readerStop_) {
    const ReadOutcome outcome = ReadOne(0);
    if (outcome == ReadOutcome::Timeout || outcome == ReadOutcome::ReadFailed) {
      return;
    }
    if (outcome == ReadOutcome::Stopped) {
      break;
    }
  }
  inlineActive_ = false;
  readerExited_ = true;
}

void ModuleLink::StopReader() {
  inlineActive_ = false;
  if (reader_.joinable()) {
    readerStop_ = true;
    // Reads time out after kReaderPollMs, so the thread sees the flag within one read.
    reader_.join();
  }
  readerExited_ = true;
}

HidReport ModuleLink::InputReport() const {
  std::lock_guard<std::mutex> lock(buffers_);
  return inputReport_;
}

HidReport ModuleLink::LastRawReport() const {
  std::lock_guard<std::mutex> lock(buffers_);
  return lastRawReport_;
}

bool ModuleLink::LastRawHolds(std::string_view text) const {
  return ReportHoldsText(LastRawReport(), text);
}

void ModuleLink::SetInputReport(const HidReport& report) {
  std::lock_guard<std::mutex> lock(buffers_);
  inputReport_ = report;
}

void ModuleLink::ClearInputReport() {
  std::lock_guard<std::mutex> lock(buffers_);
  std::fill_n(inputReport_.begin(), 64, std::uint8_t{0});
}

void ModuleLink::SetTempRecordingPath(std::filesystem::path path) {
  std::lock_guard<std::mutex> lock(recordingLock_);
  tempPath_ = std::move(path);
}

void ModuleLink::SetRecordingHeader(const std::string& hardwareId,
                                    const std::string& hardwareSerial) {
  std::lock_guard<std::mutex> lock(header_);
  headerId_ = hardwareId;
  headerSerial_ = hardwareSerial;
}

void ModuleLink::CloseTempRecording() {
  std::lock_guard<std::mutex> lock(recordingLock_);
  recording_.Close();
  tempFileOpen_ = false;
  // A closed recording is over: the next published report starts a new one with its header.
  // Otherwise a report that the reader publishes between the caller's reset of recordingStarted
  // and this close would leave the next session unrecorded.
  recordingStarted_ = false;
}

void ModuleLink::DiscardRecording() {
  std::lock_guard<std::mutex> lock(recordingLock_);
  recording_.Close();
  tempFileOpen_ = false;
  recordingStarted_ = false;
  recordCount_ = 0;
}
