/*
 * Stands in for the HID backend in tests: the test fills interfaces and the failure switches,
 * queues input reports, and afterwards reads opens, lookedUp, writes and the counters. Lookup by
 * index, Open by path and GetAttributes through the handle's path work together, so an interface
 * is reached only through its path. Only inputs_ sits behind the mutex, so QueueInput can feed a
 * Read waiting on another thread; the other members are unguarded.
 */
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "link/hid_backend.h"

// A HID bus described by the test: interfaces by index with their ids, libraries and exports
// that may be missing, queued input reports, and a log of every open and write.
class ScriptedHidBackend : public HidBackend {
 public:
  struct Interface {
    std::string path;
    std::uint32_t vendorId = 0;
    std::uint32_t productId = 0;
    bool openable = true;
  };
  struct OpenCall {
    std::string path;
    HidAccess access;
  };

  // Bus layout.
  std::map<int, Interface> interfaces;
  // Indexes listed here exist but return DetailFailed instead of a path.
  std::set<int> detailFailsAt;
  bool infoSetFails = false;
  bool hidLibraryMissing = false;
  bool setupLibraryMissing = false;
  std::set<std::string> missingExports;
  std::set<HidAccess> refusedAccess;  // opens with these modes fail (no permission)

  // What happened.
  std::vector<OpenCall> opens;
  std::vector<int> lookedUp;
  std::vector<HidReport> writes;
  // Opens minus closes; handles themselves are never reused.
  int openHandles = 0;
  bool hidLoaded = false;
  bool setupLoaded = false;
  bool infoSetHeld = false;
  bool writeFails = false;
  bool readFails = false;

  void AddInterface(int index, std::uint32_t vendorId, std::uint32_t productId) {
    interfaces[index] = Interface{"/dev/hid" + std::to_string(index), vendorId, productId, true};
  }

  void QueueInput(const HidReport& report) {
    std::lock_guard<std::mutex> lock(mutex_);
    inputs_.push_back(report);
    arrived_.notify_all();
  }

  bool BindLibrary(HidLibrary library) override {
    // A library counts as loaded unless its missing flag is set, recomputed on every bind.
    bool& loaded = library == HidLibrary::Hid ? hidLoaded : setupLoaded;
    loaded = !(library == HidLibrary::Hid ? hidLibraryMissing : setupLibraryMissing);
    return loaded;
  }
  // The library argument is ignored, so a missing export is missing from both libraries.
  bool HasExport(HidLibrary, std::string_view name) override {
    return missingExports.count(std::string(name)) == 0;
  }
  void UnloadLibrary(HidLibrary library) override {
    (library == HidLibrary::Hid ? hidLoaded : setupLoaded) = false;
  }
  bool CreateDeviceInfoSet() override {
    infoSetHeld = !infoSetFails;
    return infoSetHeld;
  }
  void DestroyDeviceInfoSet() override { infoSetHeld = false; }
  InterfaceLookup GetInterfacePath(int index, std::string& path) override {
    lookedUp.push_back(index);
    auto it = interfaces.find(index);
    if (it == interfaces.end()) {
      return InterfaceLookup::NoInterface;
    }
    if (detailFailsAt.count(index) != 0) {
      return InterfaceLookup::DetailFailed;
    }
    path = it->second.path;
    return InterfaceLookup::Found;
  }
  HidHandle Open(const std::string& path, HidAccess access) override {
    // Every call is logged, refused ones included; a refused access mode fails before the path is
    // checked.
    opens.push_back(OpenCall{path, access});
    if (refusedAccess.count(access) != 0) {
      return kInvalidHidHandle;
    }
    for (const auto& [index, face] : interfaces) {
      if (face.path == path && face.openable) {
        ++openHandles;
        const HidHandle handle = nextHandle_++;
        pathOf_[handle] = path;
        return handle;
      }
    }
    return kInvalidHidHandle;
  }
  bool GetAttributes(HidHandle handle, HidAttributes& attributes) override {
    for (const auto& [index, face] : interfaces) {
      if (face.path == pathOf_[handle]) {
        attributes = HidAttributes{face.vendorId, face.productId};
        return true;
      }
    }
    return false;
  }
  bool Write(HidHandle, const HidReport& report) override {
    // A failing write is not logged.
    if (writeFails) {
      return false;
    }
    writes.push_back(report);
    return true;
  }
  ReadStatus Read(HidHandle, HidReport& report, int timeoutMs) override {
    std::unique_lock<std::mutex> lock(mutex_);
    if (readFails) {
      return ReadStatus::Failed;
    }
    // Timeout 0 only checks the queue; a negative timeout waits at most 1000 ms.
    if (timeoutMs != 0) {
      arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 1000 : timeoutMs),
                        [this] { return !inputs_.empty(); });
    }
    if (inputs_.empty()) {
      return ReadStatus::Timeout;
    }
    report = inputs_.front();
    inputs_.pop_front();
    return ReadStatus::Ok;
  }
  void Close(HidHandle handle) override {
    pathOf_.erase(handle);
    --openHandles;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<HidReport> inputs_;
  std::map<HidHandle, std::string> pathOf_;
  // Handles start at 1 and only count up.
  HidHandle nextHandle_ = 1;
};
