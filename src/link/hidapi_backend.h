#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "link/hid_backend.h"

struct hid_device_;

// HID access through hidapi (hidraw on Linux). Interface index i is entry i of the enumeration
// snapshot taken by CreateDeviceInfoSet. An access-0 handle opens nothing: it only answers the
// attribute query from the snapshot, as an access-0 open of a HID path does elsewhere.
class HidapiBackend : public HidBackend {
 public:
  HidapiBackend() = default;
  ~HidapiBackend() override;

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

 private:
  struct Entry {
    std::string path;
    HidAttributes attributes;
  };
  struct Handle {
    hid_device_* device = nullptr;
    HidAttributes attributes;
  };
  hid_device_* DeviceOf(HidHandle handle);

  bool initialised_ = false;
  std::vector<Entry> snapshot_;
  std::mutex mutex_;  // guards handles_: the reader looks up its handle while the GUI opens
  std::map<HidHandle, Handle> handles_;
  HidHandle nextHandle_ = 1;
};
