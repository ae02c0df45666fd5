#pragma once

#include "link/hid_backend.h"

// A HID bus with nothing on it: the automation mode without the virtual vehicle, so that a
// script sees the same "no module" on every machine.
class NoDeviceBackend : public HidBackend {
 public:
  bool BindLibrary(HidLibrary) override { return true; }
  bool HasExport(HidLibrary, std::string_view) override { return true; }
  void UnloadLibrary(HidLibrary) override {}
  bool CreateDeviceInfoSet() override { return true; }
  void DestroyDeviceInfoSet() override {}
  InterfaceLookup GetInterfacePath(int, std::string&) override {
    return InterfaceLookup::NoInterface;
  }
  HidHandle Open(const std::string&, HidAccess) override { return kInvalidHidHandle; }
  bool GetAttributes(HidHandle, HidAttributes&) override { return false; }
  bool Write(HidHandle, const HidReport&) override { return false; }
  ReadStatus Read(HidHandle, HidReport&, int) override { return ReadStatus::Failed; }
  void Close(HidHandle) override {}
};
