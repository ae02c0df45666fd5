#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/hid_report.h"

enum class HidLibrary { Hid, Setup };
enum class HidAccess { None, Read, Write, ReadWrite };
enum class InterfaceLookup { Found, NoInterface, DetailFailed };
enum class ReadStatus { Ok, Timeout, Failed };

// A device handle: 0 when closed, kInvalidHidHandle when an open failed.
using HidHandle = std::intptr_t;
constexpr HidHandle kNoHidHandle = 0;
constexpr HidHandle kInvalidHidHandle = -1;

// What a HID attribute query reports; the link compares only the low 16 bits.
struct HidAttributes {
  std::uint32_t vendorId = 0;
  std::uint32_t productId = 0;
};

// The system's HID services, as the link uses them: bind the libraries, walk the HID interfaces of
// one enumeration snapshot by index, open a path with an access mode, read the attributes, move
// 65-byte reports, close. Read and Write may run at once on different handles (two threads).
class HidBackend {
 public:
  virtual ~HidBackend() = default;

  virtual bool BindLibrary(HidLibrary library) = 0;
  virtual bool HasExport(HidLibrary library, std::string_view name) = 0;
  virtual void UnloadLibrary(HidLibrary library) = 0;

  // Takes a snapshot of the present HID interfaces; false when the system refused.
  virtual bool CreateDeviceInfoSet() = 0;
  virtual void DestroyDeviceInfoSet() = 0;
  virtual InterfaceLookup GetInterfacePath(int index, std::string& path) = 0;

  virtual HidHandle Open(const std::string& path, HidAccess access) = 0;
  virtual bool GetAttributes(HidHandle handle, HidAttributes& attributes) = 0;
  virtual bool Write(HidHandle handle, const HidReport& report) = 0;
  // Waits up to timeoutMs for one input report (negative: without limit).
  virtual ReadStatus Read(HidHandle handle, HidReport& report, int timeoutMs) = 0;
  virtual void Close(HidHandle handle) = 0;
};
