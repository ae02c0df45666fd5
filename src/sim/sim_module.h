#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/virtual_clock.h"
#include "link/hid_backend.h"
#include "sim/polled_ecu.h"
#include "sim/sim_boot_loader.h"
#include "sim/sim_ecu.h"
#include "sim/sim_options.h"
#include "sim/sim_scenario.h"
#include "sim/sim_trace.h"

// How the module shows itself on the USB bus.
enum class SimPersonality { Application, BootLoader, Gone };

// The virtual interface module with its ECUs, as a HID backend: a few other HID interfaces and
// the module at its index; the module's command words; K-line polling of its slot list (or of
// its item tables for item-list ECUs) at K-line pace; the boot loader; injected faults.
//
// Time: with a VirtualClock every K-line event is a background event on that clock and Read
// never waits for virtual time (a read with timeout 0 returns at once; a test drains the reader
// from the clock's after-event hook). Without one the module runs in real time, advanced by
// whichever call comes next, and Read waits on a condition variable. Write may run on the GUI
// thread while Read runs on the reader thread; everything else belongs to the GUI thread (with
// a VirtualClock: the clock's thread).
class SimModule : public HidBackend {
 public:
  static constexpr std::size_t kInputBuffers = 32;     // per handle, oldest dropped first
  static constexpr std::size_t kKeptOutputs = 100000;  // ReceivedReports keeps the newest
  static constexpr std::size_t kItemsPerRecord = 20;

  SimModule(SimScenario scenario, SimPacing pacing, VirtualClock* clock,
            std::unique_ptr<SimTrace> trace = nullptr);
  ~SimModule() override;
  SimModule(const SimModule&) = delete;
  SimModule& operator=(const SimModule&) = delete;

  bool BindLibrary(HidLibrary library) override;
  bool HasExport(HidLibrary library, std::string_view name) override;
  void UnloadLibrary(HidLibrary library) override;
  bool CreateDeviceInfoSet() override;
  void DestroyDeviceInfoSet() override;
  InterfaceLookup GetInterfacePath(int index, std::string& path) override;
  HidHandle Open(const std::string& path, HidAccess access) override;
  bool GetAttributes(HidHandle handle, HidAttributes& attributes) override;
  bool Write(HidHandle handle, const HidReport& report) override;
  ReadStatus Read(HidHandle handle, HidReport& report, int timeoutMs) override;
  void Close(HidHandle handle) override;

  // What a test looks at.
  const SimScenario& Scenario() const { return scenario_; }
  std::int64_t NowMs() const;
  SimPersonality Personality() const;
  std::string FirmwareVersion() const;
  std::vector<std::uint8_t> ReceivedImage() const;
  bool ImageComplete() const;
  std::vector<HidReport> ReceivedReports() const;  // every output report that crossed, in order
  std::vector<std::uint8_t> SlotFrame(int slot) const;
  std::vector<std::uint8_t> PollList() const;
  bool SessionOpen() const;  // a K-line session with an ECU is open
  bool Polling() const;      // started, and the session is open
  // The FI ECU's routine running now (0: none) and the starts and stops it received; nothing
  // when the FI ECU is not of the identifier-polled family.
  std::uint8_t RunningRoutine() const;
  std::vector<PolledEcu::RoutineEvent> RoutineLog() const;

  // Faults while running.
  void SetSupply(bool present);
  void Unplug();
  void Plug();
  void LoseLink();  // "Disconnected" now, when a session is open
  // The next write fails; with a prefix, the next write whose text starts with it.
  void FailNextWrite(std::string commandPrefix = {});

 private:
  using Action = std::function<void()>;
  struct Handle {
    std::string path;
    bool module = false;
    std::uint64_t busSerial = 0;  // which appearance of the module it was opened on
    HidAccess access = HidAccess::None;
    std::deque<HidReport> inputs;
  };
  struct OtherDevice {
    std::string path;
    HidAttributes attributes;
  };

  // Time.
  std::int64_t RealNowMs() const;
  void CatchUp();  // real time: runs what is due (any thread)
  void Sync();     // CatchUp, and reads the virtual clock (its thread only)
  void RunDue(std::int64_t nowMs);
  void At(std::int64_t atMs, Action action);
  std::int64_t BytesMs(std::size_t bytes) const;
  std::int64_t Elapsed() const { return now_ - originMs_; }

  // The bus.
  bool Present() const { return !unplugged_ && personality_ != SimPersonality::Gone; }
  std::string ModulePath() const;
  Handle* LiveHandle(HidHandle handle);
  void Deliver(const HidReport& report);
  void ReplyText(const std::string& text);
  void RestartInto(SimPersonality personality);
  void UnplugNow();
  bool WriteFails(const HidReport& report);

  // The application firmware.
  void ResetModuleState();
  void Command(const HidReport& report);
  void StoreItemTable(std::size_t table, const HidReport& report);
  void WakeUp();
  void Start();
  void Stop();
  void CloseSession();
  void LoseLinkNow();
  SimEcu* EcuAt(std::uint8_t address);
  const PolledEcu* PolledFiEcu() const;  // callers hold the mutex
  void KickPolling();
  void PollStep(std::uint64_t token);
  void PollSlot(std::uint64_t token);
  void PollItems(std::uint64_t token);
  void AfterExchange(std::uint64_t token);

  // The boot loader.
  void TakeBootReport(const HidReport& report);

  const SimScenario scenario_;
  const SimPacing pacing_;
  VirtualClock* const clock_;
  const std::unique_ptr<SimTrace> trace_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

  mutable std::mutex mutex_;
  std::condition_variable changed_;

  std::int64_t originMs_ = 0;
  std::int64_t now_ = 0;
  std::multimap<std::int64_t, Action> pending_;            // real time
  std::map<std::uint64_t, VirtualClock::EventId> posted_;  // virtual time
  std::uint64_t nextPosted_ = 1;

  std::vector<std::unique_ptr<SimEcu>> ecus_;
  std::map<int, OtherDevice> others_;
  std::optional<std::map<int, std::string>> snapshot_;
  std::map<HidHandle, Handle> handles_;
  HidHandle nextHandle_ = 1;
  SimPersonality personality_ = SimPersonality::Application;
  SimPersonality comingBackAs_ = SimPersonality::Application;
  bool unplugged_ = false;
  std::uint64_t busSerial_ = 1;
  std::uint64_t restartToken_ = 0;

  std::string firmware_;
  bool supply_ = true;
  int writes_ = 0;
  bool failCommandUsed_ = false;
  std::optional<std::string> failNext_;
  std::deque<HidReport> received_;

  std::array<std::vector<std::uint8_t>, 100> slots_;
  std::vector<std::uint8_t> pollList_;
  std::size_t pollIndex_ = 0;
  std::array<std::vector<std::uint8_t>, 5> itemTables_;
  std::size_t itemCursor_ = 0;
  std::vector<std::uint8_t> initFrame_;
  std::vector<std::uint8_t> stopFrame_;
  int wakeLowMs_ = 25;
  int wakeHighMs_ = 25;
  bool started_ = false;
  bool waking_ = false;
  SimEcu* sessionEcu_ = nullptr;
  int sessionsOpened_ = 0;
  bool pollRunning_ = false;
  std::int64_t busFreeAt_ = 0;
  std::uint64_t pollToken_ = 0;
  std::uint64_t wakeToken_ = 0;
  std::uint64_t sessionToken_ = 0;
  int tmrErrorsLeft_ = 0;

  SimBootLoader boot_;
  bool bootVanished_ = false;
};

// The module for --simulate and the end-to-end tests: the scenario by name or file, the trace
// file, the pacing. Null with a message (naming file and line for a broken scenario) on failure.
std::unique_ptr<SimModule> MakeSimModule(const SimOptions& options, VirtualClock* clock,
                                         std::string& error);
