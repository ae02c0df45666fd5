#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Page codes: the shown page, stamped into byte 0 of every recorded report.
namespace page {
constexpr std::uint16_t kPolledLive = 0;
constexpr std::uint16_t kAbs = 1;
constexpr std::uint16_t kFreezeFrames = 2;
constexpr std::uint16_t kErrorCounters = 3;
constexpr std::uint16_t kActiveTests = 4;
constexpr std::uint16_t kItemListLive = 5;
constexpr std::uint16_t kItemListCodes = 6;
}  // namespace page

// The polling list the module holds, so a page knows whether the replies it waits for come.
enum class PollingList : std::uint8_t {
  kLive = 0,           // identifier-polled live data (and an ABS session's list)
  kFreezeFrames = 1,   // trouble codes with freeze frames
  kErrorCounters = 2,  // error counters, read through the live-data slot
  kActiveTests = 3,    // routines
  kItemListLive = 5,   // item-list family: the live page's item lists
  kItemListCodes = 6,  // item-list family: the trouble-code page's item list
  kNone = 100,         // nothing held: the shown page's list goes out on the next tick
};

// Kinds of ECU session.
namespace ecu_mode {
constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kFiPolled = 1;
constexpr std::uint16_t kFiItemList = 3;
constexpr std::uint16_t kAbs = 4;
constexpr std::uint16_t kItemListClearing = 101;
}  // namespace ecu_mode

// The handshake with the module, one step per main-timer tick.
namespace handshake {
constexpr std::uint32_t kStopFrame = 0;  // end any K-line session left open
constexpr std::uint32_t kStop = 1;
constexpr std::uint32_t kGetId = 2;  // the firmware version, and the clock handed over
constexpr std::uint32_t kGetSerial = 3;
constexpr std::uint32_t kGetType = 4;
constexpr std::uint32_t kFirmwareCheck = 5;
constexpr std::uint32_t kDone = 6;
}  // namespace handshake

// The session controller's state. GUI thread only, except the two fields the reader shares.
struct SessionState {
  // Shared with the reader thread: it stamps currentPage and sets ecuMode to 3 on a "V" report.
  std::atomic<std::uint16_t> currentPage{page::kPolledLive};
  std::atomic<std::uint16_t> ecuMode{ecu_mode::kNone};

  bool moduleOpen = false;
  std::uint16_t probeCounter = 0;
  bool offlineMode = false;
  bool handshakePending = false;
  std::uint32_t handshakeStep = 0;
  bool firmwareOfferArmed = true;
  std::string hardwareId;
  std::string hardwareSerial;
  bool idleFieldsStale = true;
  std::uint16_t selectedTab = 0;
  bool powerOk = false;
  std::uint16_t powerOkCount = 0;
  bool ecuConnected = false;
  std::uint16_t lastMode = 0;
  PollingList listedPage = PollingList::kNone;
  bool requestPending = false;
  std::uint16_t requestLocalId = 0;
  std::uint16_t freezeFrameNumber = 0;
  std::uint16_t freezeRecordId = 0;
  // When the active-test page last sent its stop pair (-1: never): no other list may replace the
  // stop before the module has polled it, or the ECU keeps the actuator running.
  std::int64_t routineStopSentMs = -1;
  std::uint16_t dtcCount = 0;
  std::uint16_t shownDtcCount = 255;
  bool autoDtcPageArmed = true;
  std::uint16_t openDelay = 1;
  bool settingsOnStart = false;
  bool updateCheckPending = true;
  bool exitRequested = false;
  int timerPeriod = 50;
};
