/*
 * Implements the HID backend over a simulated bus on which the interface module, its ECUs and up
 * to three other HID devices appear. Writes are decoded either as firmware commands or as
 * boot-loader reports, and replies are scheduled with At: either on the VirtualClock, or in
 * pending_, which RunDue works off when a later call or a waiting Read catches up with real time.
 * Each public entry point takes mutex_, and scheduled actions also run under it, either from
 * RunDue inside a locked call or from the clock callback, which locks for itself. The generation
 * counters busSerial_, restartToken_, pollToken_, wakeToken_ and sessionToken_ let a scheduled
 * action see that the state it was meant for has ended, so it does nothing.
 */
#include "sim/sim_module.h"

#include <algorithm>

#include "link/hid_device.h"
#include "sim/built_in_scenarios.h"
#include "sim/kline_frame.h"

namespace {

bool CanRead(HidAccess access) {
  return access == HidAccess::Read || access == HidAccess::ReadWrite;
}
bool CanWrite(HidAccess access) {
  return access == HidAccess::Write || access == HidAccess::ReadWrite;
}

HidReport TextReport(const std::string& text) {
  HidReport report{};
  // Byte 0 stays zero and the text fills bytes 1 onward, cut to kReportSize - 1 characters; the
  // rest stays zero, so the text ends at the first zero byte.
  std::copy_n(text.begin(), std::min(text.size(), kReportSize - 1), report.begin() + 1);
  return report;
}

bool Digit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

// Bytes from..: up to the first 0 or the end of the report.
std::vector<std::uint8_t> UpToZero(const HidReport& report, std::size_t from, std::size_t to) {
  std::vector<std::uint8_t> bytes;
  // Stops at to, at the report end or at the first zero byte, so a zero-padded field yields only
  // its filled prefix; from >= to gives an empty vector.
  for (std::size_t i = from; i < to && i < kReportSize && report[i] != 0; ++i) {
    bytes.push_back(report[i]);
  }
  return bytes;
}

}  // namespace

SimModule::SimModule(SimScenario scenario, SimPacing pacing, VirtualClock* clock,
                     std::unique_ptr<SimTrace> trace)
    : scenario_(std::move(scenario)), pacing_(pacing), clock_(clock), trace_(std::move(trace)) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Elapsed() is measured from this point. Without a clock, now_ and real time both start at 0,
  // because start_ is taken when the object is built.
  originMs_ = clock_ != nullptr ? clock_->NowMs() : 0;
  now_ = originMs_;
  for (const SimEcuSetup& setup : scenario_.ecus) {
    ecus_.push_back(MakeSimEcu(setup));
  }
  // Other HID interfaces a PC has: keyboard, mouse, and a device of the same maker.
  const OtherDevice kOthers[] = {{"/sim/hidraw0", {0x046D, 0xC31C}},
                                 {"/sim/hidraw1", {0x046D, 0xC077}},
                                 {"/sim/hidraw2", {1240, 0x000A}}};
  // The module's own index is left out of others_, so that path belongs to the module alone; an
  // interfaceIndex outside 0..2 keeps all three other devices.
  for (int i = 0; i < 3; ++i) {
    if (i != scenario_.module.interfaceIndex) {
      others_[i] = kOthers[i];
    }
  }
  firmware_ = scenario_.module.firmware;
  supply_ = scenario_.module.supply;
  tmrErrorsLeft_ = scenario_.faults.tmrErrors;
  personality_ =
      scenario_.module.inBootLoader ? SimPersonality::BootLoader : SimPersonality::Application;
  // A negative unplugAfterMs means no unplug; otherwise the unplug is relative to construction, so
  // 5000 fires 5 s after the module is built.
  if (scenario_.faults.unplugAfterMs >= 0) {
    At(originMs_ + scenario_.faults.unplugAfterMs, [this] { UnplugNow(); });
  }
}

// Cancels each clock event that is still posted, because every callback captures this. pending_
// needs no cancelling, since it is destroyed with the object.
SimModule::~SimModule() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (clock_ != nullptr) {
    for (const auto& [key, id] : posted_) {
      clock_->Cancel(id);
    }
  }
}

// ---- time

std::int64_t SimModule::RealNowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now() - start_).count();
}

void SimModule::CatchUp() {
  // Only real time is advanced here, because Read calls this from the reader thread, which must
  // not touch the virtual clock.
  if (clock_ == nullptr) {
    RunDue(RealNowMs());
  }
}

void SimModule::Sync() {
  if (clock_ == nullptr) {
    RunDue(RealNowMs());
  } else {
    // With a VirtualClock, now_ follows the clock, which may have moved on without any event of
    // this module running.
    now_ = clock_->NowMs();
  }
}

// Runs due actions in time order. Each one is extracted before it is called, so an action that
// schedules more work through At can add to pending_ safely, and a newly added action that is
// already due runs in the same loop. now_ is set to each action's own time before it runs, so work
// it schedules is timed from when it was due, not from the later call that caught up.
void SimModule::RunDue(std::int64_t nowMs) {
  while (!pending_.empty() && pending_.begin()->first <= nowMs) {
    auto node = pending_.extract(pending_.begin());
    now_ = std::max(now_, node.key());
    node.mapped()();
  }
  // now_ never moves backwards, even when no action was due.
  now_ = std::max(now_, nowMs);
}

void SimModule::At(std::int64_t atMs, Action action) {
  if (clock_ == nullptr) {
    pending_.emplace(atMs, std::move(action));
    changed_.notify_all();
    return;
  }
  // One clock event per module event, so that the reader is drained after each delivery.
  const std::uint64_t key = nextPosted_++;
  posted_[key] = clock_->Post(
      atMs,
      [this, key, action = std::move(action)] {
        std::lock_guard<std::mutex> lock(mutex_);
        posted_.erase(key);
        now_ = clock_->NowMs();
        action();
      },
      false);
}

// Rounds up: 10 bytes at 10400 baud is (100000 + 10399) / 10400 = 10 ms. A baud of zero or less
// means sending takes no time.
std::int64_t SimModule::BytesMs(std::size_t bytes) const {
  if (pacing_.baud <= 0) {
    return 0;
  }
  // Ten bits a byte: start, eight data, stop.
  return (static_cast<std::int64_t>(bytes) * 10 * 1000 + pacing_.baud - 1) / pacing_.baud;
}

std::int64_t SimModule::NowMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

// ---- the bus

bool SimModule::BindLibrary(HidLibrary) {
  return true;
}
bool SimModule::HasExport(HidLibrary, std::string_view) {
  return true;
}
void SimModule::UnloadLibrary(HidLibrary) {}

std::string SimModule::ModulePath() const {
  return "/sim/hidraw" + std::to_string(scenario_.module.interfaceIndex);
}

// Freezes the bus as it is now: later lookups see the devices present at this call, even if the
// module leaves or returns before DestroyDeviceInfoSet.
bool SimModule::CreateDeviceInfoSet() {
  std::lock_guard<std::mutex> lock(mutex_);
  Sync();
  snapshot_.emplace();
  for (const auto& [index, device] : others_) {
    (*snapshot_)[index] = device.path;
  }
  if (Present()) {
    (*snapshot_)[scenario_.module.interfaceIndex] = ModulePath();
  }
  return true;
}

void SimModule::DestroyDeviceInfoSet() {
  std::lock_guard<std::mutex> lock(mutex_);
  snapshot_.reset();
}

InterfaceLookup SimModule::GetInterfacePath(int index, std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Without a snapshot every index is NoInterface, so CreateDeviceInfoSet must come first.
  if (!snapshot_) {
    return InterfaceLookup::NoInterface;
  }
  const auto it = snapshot_->find(index);
  if (it == snapshot_->end()) {
    return InterfaceLookup::NoInterface;
  }
  path = it->second;
  return InterfaceLookup::Found;
}

HidHandle SimModule::Open(const std::string& path, HidAccess access) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Opening the module's path fails while it is absent, and so does any path that is not on the
  // bus. A module handle records busSerial_, so it dies when the module reappears after a restart
  // or replug.
  Sync();
  Handle handle;
  handle.path = path;
  handle.access = access;
  if (path == ModulePath()) {
    if (!Present()) {
      return kInvalidHidHandle;
    }
    handle.module = true;
    handle.busSerial = busSerial_;
  } else if (std::none_of(others_.begin(), others_.end(),
                          [&](const auto& entry) { return entry.second.path == path; })) {
    return kInvalidHidHandle;
  }
  // Handle ids only grow, so a closed id is not handed out again.
  const HidHandle id = nextHandle_++;
  handles_[id] = handle;
  return id;
}

SimModule::Handle* SimModule::LiveHandle(HidHandle handle) {
  const auto it = handles_.find(handle);
  if (it == handles_.end()) {
    return nullptr;
  }
  // Handles to the other devices stay live until they are closed.
  if (it->second.module && (!Present() || it->second.busSerial != busSerial_)) {
    return nullptr;  // the device it was opened on has left the bus
  }
  return &it->second;
}

bool SimModule::GetAttributes(HidHandle handle, HidAttributes& attributes) {
  std::lock_guard<std::mutex> lock(mutex_);
  Sync();
  const auto it = handles_.find(handle);
  if (it == handles_.end()) {
    return false;
  }
  if (!it->second.module) {
    // Other devices answer with their stored attributes and need no liveness check, because they
    // never leave the bus.
    for (const auto& [index, device] : others_) {
      if (device.path == it->second.path) {
        attributes = device.attributes;
      }
    }
    return true;
  }
  if (LiveHandle(handle) == nullptr) {
    return false;
  }
  attributes.vendorId = kModuleVendorId;
  // The product id changes with the personality, so a caller can tell the boot loader from the
  // application firmware after re-enumeration.
  attributes.productId =
      personality_ == SimPersonality::BootLoader ? kBootLoaderProductId : kModuleProductId;
  return true;
}

void SimModule::Close(HidHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  handles_.erase(handle);
  changed_.notify_all();
}

// Loops until a report is queued, the handle dies or the timeout ends. A negative timeout waits
// without limit, and zero checks once.
ReadStatus SimModule::Read(HidHandle handle, HidReport& report, int timeoutMs) {
  using namespace std::chrono;
  std::unique_lock<std::mutex> lock(mutex_);
  const steady_clock::time_point deadline = steady_clock::now() + milliseconds(timeoutMs);
  for (;;) {
    // CatchUp, not Sync: this runs on the reader thread, which must not read the virtual clock.
    CatchUp();
    Handle* h = LiveHandle(handle);
    if (h == nullptr || !CanRead(h->access)) {
      return ReadStatus::Failed;
    }
    if (!h->inputs.empty()) {
      report = h->inputs.front();
      h->inputs.pop_front();
      return ReadStatus::Ok;
    }
    if (timeoutMs == 0) {
      return ReadStatus::Timeout;
    }
    steady_clock::time_point wake = timeoutMs > 0 ? deadline : steady_clock::time_point::max();
    if (timeoutMs > 0 && steady_clock::now() >= deadline) {
      return ReadStatus::Timeout;
    }
    // In real time nothing else runs pending_, so the wait also ends when the earliest action is
    // due. With a VirtualClock the wait relies on notify_all from Deliver and the other changes.
    if (clock_ == nullptr && !pending_.empty()) {
      wake = std::min(wake, start_ + milliseconds(pending_.begin()->first));
    }
    if (wake == steady_clock::time_point::max()) {
      changed_.wait(lock);
    } else {
      changed_.wait_until(lock, wake);
    }
  }
}

bool SimModule::Write(HidHandle handle, const HidReport& report) {
  std::lock_guard<std::mutex> lock(mutex_);
  Sync();
  Handle* h = LiveHandle(handle);
  if (h == nullptr || !h->module || !CanWrite(h->access)) {
    return false;
  }
  // Counts every write that reaches the module, including writes a fault then rejects, so a
  // failWriteNumber of 3 fails the third such write.
  ++writes_;
  if (WriteFails(report)) {
    return false;
  }
  if (trace_) {
    trace_->Out(now_, report);
  }
  // Failed writes are not recorded, and only the newest kKeptOutputs reports are kept.
  received_.push_back(report);
  if (received_.size() > kKeptOutputs) {
    received_.pop_front();
  }
  if (personality_ == SimPersonality::BootLoader) {
    TakeBootReport(report);
  } else {
    Command(report);
  }
  changed_.notify_all();
  return true;
}

// Three faults are checked in order: the write with the given number, then the first write holding
// failWriteCommand (once per module), then a pending FailNextWrite, where an empty prefix matches
// any write. Each FailNextWrite arms a single failure.
bool SimModule::WriteFails(const HidReport& report) {
  const SimFaults& faults = scenario_.faults;
  if (faults.failWriteNumber == writes_) {
    return true;
  }
  if (!faults.failWriteCommand.empty() && !failCommandUsed_ &&
      ReportHoldsText(report, faults.failWriteCommand)) {
    failCommandUsed_ = true;
    return true;
  }
  if (failNext_ && (failNext_->empty() || ReportHoldsText(report, *failNext_))) {
    failNext_.reset();
    return true;
  }
  return false;
}

// Nothing is traced or queued while the module is absent. Otherwise the report is copied to every
// readable handle opened on this appearance of the module; a queue longer than kInputBuffers drops
// its oldest report, so a slow reader loses the earliest inputs.
void SimModule::Deliver(const HidReport& report) {
  if (!Present()) {
    return;
  }
  if (trace_) {
    trace_->In(now_, report);
  }
  for (auto& [id, handle] : handles_) {
    if (handle.module && handle.busSerial == busSerial_ && CanRead(handle.access)) {
      handle.inputs.push_back(report);
      if (handle.inputs.size() > kInputBuffers) {
        handle.inputs.pop_front();
      }
    }
  }
  changed_.notify_all();
}

void SimModule::ReplyText(const std::string& text) {
  const std::uint64_t serial = busSerial_;
  // The serial is captured now, so the reply is dropped if the module restarted or was replugged
  // before commandReplyMs passed.
  At(now_ + pacing_.commandReplyMs, [this, serial, text] {
    if (serial == busSerial_) {
      Deliver(TextReport(text));
    }
  });
}

// The module leaves the bus at once and returns as personality after reEnumerateMs with a new
// busSerial_, so old handles die. The token lets a later restart or an unplug cancel this return.
void SimModule::RestartInto(SimPersonality personality) {
  ResetModuleState();
  personality_ = SimPersonality::Gone;
  comingBackAs_ = personality;
  const std::uint64_t token = ++restartToken_;
  At(now_ + pacing_.reEnumerateMs, [this, token, personality] {
    if (token != restartToken_) {
      return;
    }
    personality_ = personality;
    ++busSerial_;
    changed_.notify_all();
  });
  changed_.notify_all();
}

void SimModule::UnplugNow() {
  if (unplugged_) {
    return;
  }
  unplugged_ = true;
  ++restartToken_;  // a restart in progress ends when it is plugged in again
  // A restart that was under way has its target personality taken now, so a later Plug shows that
  // personality directly.
  if (personality_ == SimPersonality::Gone) {
    personality_ = comingBackAs_;
  }
  ResetModuleState();
  changed_.notify_all();
}

void SimModule::Unplug() {
  std::lock_guard<std::mutex> lock(mutex_);
  Sync();
  UnplugNow();
}

void SimModule::Plug() {
  std::lock_guard<std::mutex> lock(mutex_);
  Sync();
  // Plugging in a module that is already present changes nothing. Otherwise the new busSerial_
  // keeps handles from before the unplug dead.
  if (unplugged_) {
    unplugged_ = false;
    ++busSerial_;
    changed_.notify_all();
  }
}

void SimModule::SetSupply(bool present) {
  std::lock_guard<std::mutex> lock(mutex_);
  Sync();
  // Only later Power replies and wake-ups see this; an open session stays open.
  supply_ = present;
}

void SimModule::LoseLink() {
  std::lock_guard<std::mutex> lock(mutex_);
  Sync();
  LoseLinkNow();
}

void SimModule::FailNextWrite(std::string commandPrefix) {
  std::lock_guard<std::mutex> lock(mutex_);
  failNext_ = std::move(commandPrefix);
}

// ---- what a test looks at

SimPersonality SimModule::Personality() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // An unplugged module reads as Gone, while personality_ keeps the value it will come back as.
  return unplugged_ ? SimPersonality::Gone : personality_;
}

std::string SimModule::FirmwareVersion() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return firmware_;
}

std::vector<std::uint8_t> SimModule::ReceivedImage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boot_.Image();
}

bool SimModule::ImageComplete() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boot_.Complete();
}

std::vector<HidReport> SimModule::ReceivedReports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {received_.begin(), received_.end()};
}

std::vector<std::uint8_t> SimModule::SlotFrame(int slot) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slot >= 0 && slot < static_cast<int>(slots_.size()) ? slots_[slot]
                                                             : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> SimModule::PollList() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pollList_;
}

bool SimModule::SessionOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sessionEcu_ != nullptr;
}

const PolledEcu* SimModule::PolledFiEcu() const {
  // The first ECU at address 0x11 decides; if it is not a PolledEcu, the result is null even when
  // a later ECU at 0x11 is one.
  for (const auto& ecu : ecus_) {
    if (ecu->Address() == 0x11) {
      return dynamic_cast<const PolledEcu*>(ecu.get());
    }
  }
  return nullptr;
}

std::uint8_t SimModule::RunningRoutine() const {
  std::lock_guard<std::mutex> lock(mutex_);
  const PolledEcu* ecu = PolledFiEcu();
  return ecu != nullptr ? ecu->RunningRoutine() : 0;
}

std::vector<PolledEcu::RoutineEvent> SimModule::RoutineLog() const {
  std::lock_guard<std::mutex> lock(mutex_);
  const PolledEcu* ecu = PolledFiEcu();
  return ecu != nullptr ? ecu->RoutineLog() : std::vector<PolledEcu::RoutineEvent>{};
}

bool SimModule::Polling() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_ && sessionEcu_ != nullptr;
}

// ---- the application firmware

void SimModule::ResetModuleState() {
  // Bumping the three tokens turns every scheduled poll, wake-up and session action into a no-op,
  // so nothing from before the reset reaches the new state. The firmware, supply, fault counters
  // and boot loader contents are kept.
  started_ = false;
  waking_ = false;
  sessionEcu_ = nullptr;
  pollRunning_ = false;
  ++pollToken_;
  ++wakeToken_;
  ++sessionToken_;
  for (auto& slot : slots_) {
    slot.clear();
  }
  pollList_.clear();
  pollIndex_ = 0;
  for (auto& table : itemTables_) {
    table.clear();
  }
  itemCursor_ = 0;
  initFrame_.clear();
  stopFrame_.clear();
  wakeLowMs_ = 25;
  wakeHighMs_ = 25;
  busFreeAt_ = 0;
}

void SimModule::Command(const HidReport& report) {
  // The words are tested in this chain's order and the first match decides; a report matching none
  // is dropped.
  const auto is = [&](std::string_view word) { return ReportHoldsText(report, word); };
  const SimModuleSetup& setup = scenario_.module;
  // Byte 7 gives the length of the frame from byte 8 on.
  const auto frame = [&] {
    // The length byte is capped to what the report holds after byte 8, so a length that is too
    // large yields a frame only up to the report's end.
    const std::size_t n = std::min<std::size_t>(report[7], kReportSize - 8);
    return std::vector<std::uint8_t>(report.begin() + 8, report.begin() + 8 + n);
  };
  // The ASCII digits at bytes 5 and 6 select the slot: '0' and '7' select slot 7, and the largest,
  // 99, still fits the 100 slots.
  if (is("Comm") && Digit(report[5]) && Digit(report[6])) {
    slots_[(report[5] - '0') * 10 + (report[6] - '0')] = frame();
    KickPolling();
  } else if (is("List")) {
    // The same list again changes nothing (the program repeats the list after every
    // identification reply); a new one is polled from its top.
    std::vector<std::uint8_t> list = UpToZero(report, 7, kReportSize);
    if (list != pollList_) {
      pollList_ = std::move(list);
      pollIndex_ = 0;
    }
    KickPolling();
  } else if (is("Start")) {
    Start();
  } else if (is("Stop")) {
    Stop();
  } else if (is("InitL")) {
    // A length of at least 2 sets the low and high wake-up times in ms from bytes 8 and 9; a
    // shorter InitL is ignored.
    if (report[7] >= 2) {
      wakeLowMs_ = report[8];
      wakeHighMs_ = report[9];
    }
  } else if (is("Init0")) {
    initFrame_ = frame();
    if (!waking_) {
      // A wake-up in progress answers for a repeated one.
      WakeUp();
    }
  } else if (is("DisC.")) {
    stopFrame_ = frame();
    if (stopFrame_.empty()) {
      // Without a frame: end whatever runs on the K-line, silently.
      ++wakeToken_;
      waking_ = false;
      CloseSession();
    }
  } else if (is("KDS") && report[4] >= '1' && report[4] <= '5') {
    StoreItemTable(static_cast<std::size_t>(report[4] - '1'), report);
  } else if (is("Power")) {
    ReplyText(supply_ ? "Power OK" : "No Power");
  } else if (is("Get_ID")) {
    ReplyText("ID" + firmware_);
  } else if (is("Get_SN")) {
    ReplyText("SN" + setup.serial);
  } else if (is("Get_Type")) {
    ReplyText("Tp" + setup.type);
  } else if (is("Boot_Upload") || is("Boot Upload")) {
    RestartInto(SimPersonality::BootLoader);
  }
  // Anything else is not a command of this firmware and is ignored.
}

void SimModule::StoreItemTable(std::size_t table, const HidReport& report) {
  if (table == 0 && report[5] == 0xFA && report[6] == 0xF1) {
    // The clear command of the item-list ECUs; the tables stay as they are.
    if (sessionEcu_ != nullptr) {
      sessionEcu_->ClearFailures();
    }
    return;
  }
  // Items are read from bytes 5 to 54, up to the first zero byte. An identical table leaves the
  // cursor where it is, while a changed one restarts the round at the first item.
  std::vector<std::uint8_t> items = UpToZero(report, 5, 55);
  if (items != itemTables_[table]) {
    itemTables_[table] = std::move(items);
    itemCursor_ = 0;
  }
  KickPolling();
}

SimEcu* SimModule::EcuAt(std::uint8_t address) {
  for (const auto& ecu : ecus_) {
    if (ecu->Address() == address) {
      return ecu.get();
    }
  }
  return nullptr;
}

void SimModule::WakeUp() {
  // Replaces any open session, and through wakeToken_ supersedes an earlier wake-up. The ECU is
  // looked up only when initFrame_ parses and the supply is on.
  CloseSession();
  waking_ = true;
  const std::uint64_t token = ++wakeToken_;
  const std::optional<KLineFrame> request = KLineFrame::Parse(initFrame_);
  SimEcu* ecu = request && supply_ ? EcuAt(request->target) : nullptr;
  // pacing_.wakeUpMs overrides the pattern when it is zero or more; otherwise low plus high is
  // used, for example 25 + 25 = 50 ms before the frame's bytes go out.
  const int pattern = pacing_.wakeUpMs >= 0 ? pacing_.wakeUpMs : wakeLowMs_ + wakeHighMs_;
  const std::int64_t sent = now_ + pattern + BytesMs(initFrame_.size());
  const auto finish = [this, token](std::int64_t at, std::function<void()> then) {
    At(at, [this, token, then = std::move(then)] {
      if (token == wakeToken_) {
        waking_ = false;
        then();
      }
    });
  };
  // While tmrErrorsLeft_ lasts, each wake-up of an Abs-family ECU ends in "TMR Error" and uses up
  // one count, instead of opening a session.
  if (ecu != nullptr && ecu->Family() == SimEcuFamily::Abs && tmrErrorsLeft_ > 0) {
    --tmrErrorsLeft_;
    finish(sent + pacing_.p2Ms, [this] { Deliver(TextReport("TMR Error")); });
    return;
  }
  // Only data that is exactly 0x81 can succeed. Other data, a silent ECU or no ECU at all ends in
  // "Connect Error" after p2MaxMs.
  const std::optional<std::vector<std::uint8_t>> reply =
      ecu != nullptr && request->data == std::vector<std::uint8_t>{0x81}
          ? ecu->Answer(request->data, Elapsed())
          : std::nullopt;
  if (!reply) {
    finish(sent + pacing_.p2MaxMs, [this] { Deliver(TextReport("Connect Error")); });
    return;
  }
  // The StartCommunication reply carries its length in the format byte.
  const KLineFrame answer{static_cast<std::uint8_t>(0x80 | reply->size()), KLineFrame::kTester,
                          ecu->Address(), *reply};
  const std::vector<std::uint8_t> bytes = answer.Bytes();
  finish(sent + pacing_.p2Ms + BytesMs(bytes.size()), [this, ecu, bytes] {
    // The module reports the wake-up with the length of the ECU's reply, then the reply.
    HidReport report{};
    report[1] = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), report.begin() + 2);
    sessionEcu_ = ecu;
    busFreeAt_ = now_ + pacing_.p3Ms;
    Deliver(report);
    const std::uint64_t session = ++sessionToken_;
    // The link-lost fault is armed on the first session only, and the session token keeps it from
    // closing any later session.
    if (++sessionsOpened_ == 1 && scenario_.faults.linkLostAfterMs >= 0) {
      At(now_ + scenario_.faults.linkLostAfterMs, [this, session] {
        if (session == sessionToken_) {
          LoseLinkNow();
        }
      });
    }
    KickPolling();
  });
}

void SimModule::Start() {
  started_ = true;
  if (sessionEcu_ != nullptr) {
    KickPolling();
  } else if (!waking_) {
    WakeUp();  // nothing open: wake the ECU with the frame "Init0" gave
  }
}

void SimModule::Stop() {
  started_ = false;
  // The stop frame reaches the session ECU only when it is addressed to that ECU, and its reply is
  // dropped; the session closes either way.
  if (sessionEcu_ != nullptr && !stopFrame_.empty()) {
    const std::optional<KLineFrame> request = KLineFrame::Parse(stopFrame_);
    if (request && request->target == sessionEcu_->Address()) {
      sessionEcu_->Answer(request->data, Elapsed());
    }
  }
  CloseSession();
}

void SimModule::CloseSession() {
  // The tokens cancel pending poll steps and this session's link-lost fault. started_ is left
  // alone, which is why Stop and LoseLinkNow clear it themselves.
  sessionEcu_ = nullptr;
  pollRunning_ = false;
  ++pollToken_;
  ++sessionToken_;
}

void SimModule::LoseLinkNow() {
  // Does nothing without an open session, so no "Disconnected" is sent then.
  if (sessionEcu_ == nullptr) {
    return;
  }
  CloseSession();
  started_ = false;
  Deliver(TextReport("Disconnected"));
}

void SimModule::KickPolling() {
  // pollRunning_ allows only one chain of poll steps at a time. The first step waits for
  // busFreeAt_ so that the p3Ms gap after the last reply is kept.
  if (!started_ || sessionEcu_ == nullptr || pollRunning_) {
    return;
  }
  pollRunning_ = true;
  const std::uint64_t token = pollToken_;
  At(std::max(now_, busFreeAt_), [this, token] { PollStep(token); });
}

void SimModule::PollStep(std::uint64_t token) {
  // A stale token means this chain was cancelled. If polling stopped without a token change, the
  // chain ends and pollRunning_ is cleared so that KickPolling can start a new one.
  if (token != pollToken_) {
    return;
  }
  if (!started_ || sessionEcu_ == nullptr) {
    pollRunning_ = false;
    return;
  }
  if (sessionEcu_->ReadByItems()) {
    PollItems(token);
  } else {
    PollSlot(token);
  }
}

void SimModule::PollSlot(std::uint64_t token) {
  // The next listed slot that holds a frame; a list of empty slots leaves the line idle.
  const std::vector<std::uint8_t>* frame = nullptr;
  // Goes round pollList_ starting at pollIndex_ and tries each entry at most once. For example,
  // list {3, 5} with slot 3 empty tries 3, then 5, and leaves pollIndex_ at 0; slot numbers of 100
  // or more count as empty.
  for (std::size_t tries = 0; tries < pollList_.size() && frame == nullptr; ++tries) {
    const std::uint8_t slot = pollList_[pollIndex_ % pollList_.size()];
    pollIndex_ = (pollIndex_ + 1) % pollList_.size();
    if (slot < slots_.size() && !slots_[slot].empty()) {
      frame = &slots_[slot];
    }
  }
  if (frame == nullptr) {
    pollRunning_ = false;
    return;
  }
  // The reply is timed from the end of the request: request bytes, then p2Ms, then the reply
  // bytes.
  const std::int64_t sent = now_ + BytesMs(frame->size());
  const std::optional<KLineFrame> request = KLineFrame::Parse(*frame);
  std::optional<std::vector<std::uint8_t>> reply;
  if (request && request->target == sessionEcu_->Address()) {
    reply = sessionEcu_->Answer(request->data, Elapsed());
  }
  if (!reply) {
    // A frame the ECU cannot take (wrong address, bad checksum): it stays silent.
    At(sent + pacing_.p2MaxMs, [this, token] { AfterExchange(token); });
    return;
  }
  const KLineFrame answer = KLineFrame::Reply(sessionEcu_->Address(), std::move(*reply));
  const HidReport report = answer.ToReport();
  At(sent + pacing_.p2Ms + BytesMs(answer.Bytes().size()), [this, token, report] {
    if (token != pollToken_) {
      return;
    }
    Deliver(report);
    AfterExchange(token);
  });
}

void SimModule::PollItems(std::uint64_t token) {
  // All five tables are joined in order. Up to kItemsPerRecord items are read from itemCursor_
  // onward, wrapping round: 25 items with the cursor at 10 read items 10 to 24 and then 0 to 4,
  // leaving the cursor at 5. Values go in bytes 3 to 22 and item numbers in bytes 33 to 52.
  std::vector<std::uint8_t> items;
  for (const auto& table : itemTables_) {
    items.insert(items.end(), table.begin(), table.end());
  }
  if (items.empty()) {
    pollRunning_ = false;
    return;
  }
  // Up to twenty pairs per record, going round the listed items.
  HidReport report{};
  report[1] = 'V';
  const std::size_t count = std::min(items.size(), kItemsPerRecord);
  report[2] = static_cast<std::uint8_t>(count);
  for (std::size_t j = 0; j < count; ++j) {
    const std::uint8_t item = items[(itemCursor_ + j) % items.size()];
    report[3 + j] = sessionEcu_->ItemValue(item, Elapsed());
    report[33 + j] = item;
  }
  itemCursor_ = (itemCursor_ + count) % items.size();
  // On the line: a request of the module's own and a reply with the pairs.
  const std::int64_t at = now_ + BytesMs(7) + pacing_.p2Ms + BytesMs(5 + 2 * count);
  At(at, [this, token, report] {
    if (token != pollToken_) {
      return;
    }
    Deliver(report);
    AfterExchange(token);
  });
}

void SimModule::AfterExchange(std::uint64_t token) {
  if (token != pollToken_) {
    return;
  }
  // Each exchange, whether answered or not, holds the line for p3Ms before the next step. This
  // keeps the chain running until its token changes.
  busFreeAt_ = now_ + pacing_.p3Ms;
  At(busFreeAt_, [this, token] { PollStep(token); });
}

// ---- the boot loader

void SimModule::TakeBootReport(const HidReport& report) {
  // The vanish fault fires once, during an image whose size is known, after the given number of
  // data reports. boot_ keeps the data it received, because the restart does not reset it.
  const SimBootLoader::Outcome outcome = boot_.Take(report);
  const int vanishAfter = scenario_.faults.bootVanishAfter;
  if (vanishAfter >= 0 && !bootVanished_ && boot_.DataReports() >= vanishAfter &&
      boot_.ExpectedSize() > 0 && !boot_.Complete()) {
    // Gone in the middle of the image; it comes back waiting in its boot loader.
    bootVanished_ = true;
    RestartInto(SimPersonality::BootLoader);
    return;
  }
  // A whole image installs newFirmware and brings the module back as the application.
  if (outcome == SimBootLoader::Outcome::Complete) {
    firmware_ = scenario_.module.newFirmware;
    RestartInto(SimPersonality::Application);
  }
}

std::unique_ptr<SimModule> MakeSimModule(const SimOptions& options, VirtualClock* clock,
                                         std::string& error) {
  std::optional<SimScenario> scenario = BuiltInScenarios::Resolve(options.scenario, error);
  if (!scenario) {
    return nullptr;
  }
  std::unique_ptr<SimTrace> trace;
  if (!options.traceFile.empty()) {
    // A trace file that cannot be created leaves its message in error, and no module is built.
    trace = SimTrace::Create(options.traceFile, error);
    if (!trace) {
      return nullptr;
    }
  }
  return std::make_unique<SimModule>(std::move(*scenario), options.pacing, clock, std::move(trace));
}
