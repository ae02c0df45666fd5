/*
 * Provides the HID services through hidapi. CreateDeviceInfoSet copies the path and ids of each
 * enumerated device into snapshot_. Handle ids are keys of handles_, a map guarded by mutex_
 * because the reader thread looks up devices while another thread opens and closes them. Ids start
 * at 1 and count up, apart from the closed value 0 and the failure value -1.
 */
#include "link/hidapi_backend.h"

#include <hidapi/hidapi.h>

HidapiBackend::~HidapiBackend() {
  for (auto& [id, handle] : handles_) {
    if (handle.device != nullptr) {
      hid_close(handle.device);
    }
  }
  if (initialised_) {
    hid_exit();
  }
}

// Only the Hid library starts hidapi, and Setup always succeeds. A failed hid_init leaves
// initialised_ false, so the next bind tries again.
bool HidapiBackend::BindLibrary(HidLibrary library) {
  if (library == HidLibrary::Hid && !initialised_) {
    initialised_ = hid_init() == 0;
    return initialised_;
  }
  return true;
}

bool HidapiBackend::HasExport(HidLibrary, std::string_view) {
  return true;
}

void HidapiBackend::UnloadLibrary(HidLibrary) {
  // hidapi stays initialised for the life of the program; hid_exit runs in the destructor.
}

bool HidapiBackend::CreateDeviceInfoSet() {
  snapshot_.clear();
  // Ids of 0 and 0 ask hidapi for every device. Paths and ids are copied before the list is freed,
  // and a missing path becomes an empty string that GetInterfacePath reports as DetailFailed.
  hid_device_info* list = hid_enumerate(0, 0);
  for (hid_device_info* info = list; info != nullptr; info = info->next) {
    snapshot_.push_back(Entry{info->path != nullptr ? info->path : "",
                              HidAttributes{info->vendor_id, info->product_id}});
  }
  hid_free_enumeration(list);
  return true;
}

void HidapiBackend::DestroyDeviceInfoSet() {
  snapshot_.clear();
}

InterfaceLookup HidapiBackend::GetInterfacePath(int index, std::string& path) {
  // An index outside the snapshot gives NoInterface, which a scan skips.
  if (index < 0 || static_cast<std::size_t>(index) >= snapshot_.size()) {
    return InterfaceLookup::NoInterface;
  }
  path = snapshot_[static_cast<std::size_t>(index)].path;
  return path.empty() ? InterfaceLookup::DetailFailed : InterfaceLookup::Found;
}

HidHandle HidapiBackend::Open(const std::string& path, HidAccess access) {
  Handle handle;
  // Attributes come from the snapshot entry with this path, the last one if the path repeats. An
  // access-None open touches no device, and a failed open stores nothing.
  for (const Entry& entry : snapshot_) {
    if (entry.path == path) {
      handle.attributes = entry.attributes;
    }
  }
  if (access != HidAccess::None) {
    handle.device = hid_open_path(path.c_str());
    if (handle.device == nullptr) {
      return kInvalidHidHandle;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  const HidHandle id = nextHandle_++;
  handles_[id] = handle;
  return id;
}

bool HidapiBackend::GetAttributes(HidHandle handle, HidAttributes& attributes) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = handles_.find(handle);
  if (it == handles_.end()) {
    return false;
  }
  attributes = it->second.attributes;
  return true;
}

hid_device_* HidapiBackend::DeviceOf(HidHandle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : it->second.device;
}

bool HidapiBackend::Write(HidHandle handle, const HidReport& report) {
  hid_device_* device = DeviceOf(handle);
  return device != nullptr && hid_write(device, report.data(), report.size()) > 0;
}

ReadStatus HidapiBackend::Read(HidHandle handle, HidReport& report, int timeoutMs) {
  hid_device_* device = DeviceOf(handle);
  if (device == nullptr) {
    return ReadStatus::Failed;
  }
  // The module's reports carry no report id: hidraw hands over the 64 payload bytes.
  report.fill(0);
  const int n = hid_read_timeout(device, report.data() + 1, report.size() - 1, timeoutMs);
  if (n < 0) {
    return ReadStatus::Failed;
  }
  return n == 0 ? ReadStatus::Timeout : ReadStatus::Ok;
}

void HidapiBackend::Close(HidHandle handle) {
  // The entry leaves the map under the lock, and hid_close runs after the lock is released. An
  // unknown handle does nothing.
  hid_device_* device = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handles_.find(handle);
    if (it == handles_.end()) {
      return;
    }
    device = it->second.device;
    handles_.erase(it);
  }
  if (device != nullptr) {
    hid_close(device);
  }
}
