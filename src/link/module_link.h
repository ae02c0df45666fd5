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
  static constexpr int kStopWaitSteps = 5000;  // stopping waits up to 5000 x 1 ms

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
  // Asks the reader to end and waits for it, up to 5000 x 1 ms on the clock.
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

  // GUI thread only.
  HidReport outputReport{};

  std::atomic<bool> reportPending{false};
  std::atomic<bool> readerStop{false};
  std::atomic<bool> readerExited{true};
  std::atomic<bool> recordingStarted{false};
  std::atomic<bool> tempFileOpen{false};
  std::atomic<std::uint32_t> recordCount{0};
  std::atomic<std::int32_t> lastIoResult{0};
  // A read failed since the reader started: the module has gone (unplugged, or its device
  // vanished); nothing else tells a session that never writes.
  std::atomic<bool> readFailed{false};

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

  std::thread reader_;
  bool inlineReader_ = false;
  bool inlineActive_ = false;
};
