#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "base/hid_report.h"
#include "link/hid_device.h"
#include "link/temp_recording.h"

class Clock;
class Logger;
struct SessionState;

// What one pass of the reader did with one report.
enum class ReadOutcome {
  Timeout,      // nothing arrived
  ReadFailed,   // the read call failed (lost module); retried at once
  TooLong,      // length byte of 59 or more: inputReport blanked
  BadChecksum,  // not a valid frame (module text replies end here)
  Dropped,      // the previous report is not consumed yet
  Published,    // in inputReport, recorded
  Stopped,      // readerStop seen before the header record: the reader ends
};

// The link to the module: its handles, the one output buffer, the reader that validates,
// publishes and records input reports, and the buffers both threads share.
class ModuleLink {
 public:
  static constexpr int kReaderPollMs = 100;  // how long one read waits before looking at readerStop

  ModuleLink(HidBackend& backend, UiPort& ui, SessionState& session, Clock& clock,
             Logger* logger = nullptr);
  ~ModuleLink();
  ModuleLink(const ModuleLink&) = delete;
  ModuleLink& operator=(const ModuleLink&) = delete;

  HidDevice& Device() { return device_; }
  bool OpenModule(std::uint16_t vendorId, std::uint16_t productId) {
    return device_.OpenModule(vendorId, productId);
  }
  void CloseModule() { device_.CloseModule(); }

  // Writes the 65 bytes of outputReport; the result also lands in lastIoResult.
  bool SendReport();
  // Clears bytes 0..63 of outputReport (where a command asks for a clean buffer).
  void ClearOutputReport();

  // One pass of the reader loop. The thread runs it; a deterministic test calls it inline.
  ReadOutcome ReadOne(int timeoutMs);
  void StartReader();
  // Asks the reader to end and waits for it: at most one read timeout.
  void StopReader();
  bool ReaderRunning() const { return reader_.joinable() || inlineActive_; }

  // On a virtual clock there is no reader thread: StartReader only arms the reader, and
  // PumpReader runs it inline over every report the module has delivered so far.
  void UseInlineReader() { inlineReader_ = true; }
  void PumpReader();

  // Copies of the shared buffers, taken under the lock.
  HidReport InputReport() const;
  HidReport LastRawReport() const;
  bool LastRawHolds(std::string_view text) const;
  void SetInputReport(const HidReport& report);  // replay writes here in place of the reader
  void ClearInputReport();                       // zeroes bytes 0..63

  // The temporary recording: where it goes, the header texts, closing it.
  void SetTempRecordingPath(std::filesystem::path path);
  const std::filesystem::path& TempRecordingPath() const { return tempPath_; }
  void SetRecordingHeader(const std::string& hardwareId, const std::string& hardwareSerial);
  // Closes the recording and resets recordingStarted: the next published report starts anew.
  void CloseTempRecording();
  // For tests: the recording counts as begun, as after its header, without a file; every report
  // published from now on is a frame.
  void BeginRecordingForTest() { recordingStarted_ = true; }

  // A published report waits in inputReport until a page takes it; the reader drops newer ones
  // meanwhile. This hand-over is the one rule between the two threads.
  bool ReportPending() const { return reportPending_; }
  void ConsumeReport() { reportPending_ = false; }
  // Replay and tests put a report in inputReport in place of the reader.
  void MarkReportPending() { reportPending_ = true; }

  // The temporary recording has begun (its header is written): the session is not saved yet.
  bool RecordingStarted() const { return recordingStarted_; }
  bool TempFileOpen() const { return tempFileOpen_; }
  // Reports published since the recording was last discarded.
  std::uint32_t RecordCount() const { return recordCount_; }
  // Ends the recording unsaved: closed, not started, no reports counted. All under the recording
  // lock, so a report the reader publishes meanwhile starts a new recording with its header.
  void DiscardRecording();

  // 1 after a successful read or write, 0 after a failed one.
  std::int32_t LastIoResult() const { return lastIoResult_; }
  // A read failed since the reader started: the module has gone (unplugged, or its device
  // vanished); nothing else tells a session that never writes.
  bool ReadFailed() const { return readFailed_; }
  bool ReaderExited() const { return readerExited_; }

  // GUI thread only.
  HidReport outputReport{};

 private:
  void ReaderLoop();
  void WriteHeaderRecord(const HidReport& trigger);

  HidDevice device_;
  SessionState& session_;
  Clock& clock_;
  Logger* logger_;

  mutable std::mutex buffers_;  // held only for copies of inputReport and lastRawReport
  HidReport inputReport_{};
  HidReport lastRawReport_{};

  std::mutex header_;
  std::string headerId_;
  std::string headerSerial_;
  std::filesystem::path tempPath_;
  std::mutex recordingLock_;  // the reader appends; the GUI thread closes on a new session
  TempRecording recording_;

  std::atomic<bool> reportPending_{false};
  std::atomic<bool> readerStop_{false};
  std::atomic<bool> readerExited_{true};
  std::atomic<bool> recordingStarted_{false};
  std::atomic<bool> tempFileOpen_{false};
  std::atomic<std::uint32_t> recordCount_{0};
  std::atomic<std::int32_t> lastIoResult_{0};
  std::atomic<bool> readFailed_{false};

  std::thread reader_;
  bool inlineReader_ = false;
  bool inlineActive_ = false;
};
