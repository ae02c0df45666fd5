/*
 * Finds the interface module among the system's HID interfaces and holds its handles. OpenModule
 * binds both libraries, takes a fresh interface snapshot, then tries interfaces by index, opening
 * one read/write handle or separate query, write and read handles, and keeps the first whose ids
 * match. The matching index is cached for later opens. Every failure path and the destructor go
 * through CloseModule, which undoes all of it in reverse and clears the cache.
 */
#include "link/hid_device.h"

#include <array>
#include <string>

#include "base/logger.h"
#include "base/ui_port.h"

namespace {

// exports has room for the longer list; exportCount says how many entries are used (11 for
// hid.dll, 4 for setupapi.dll).
struct LibraryExports {
  const char* fileName;
  std::array<const char*, 11> exports;
  int exportCount;
};

// Binding order matters: the first missing export is the one reported.
const LibraryExports kHidExports{
    "hid.dll",
    {"HidD_GetHidGuid", "HidD_GetAttributes", "HidD_GetManufacturerString", "HidD_GetProductString",
     "HidD_GetSerialNumberString", "HidD_GetPhysicalDescriptor", "HidD_GetIndexedString",
     "HidD_GetFeature", "HidD_SetFeature", "HidD_GetNumInputBuffers", "HidD_SetNumInputBuffers"},
    11};
const LibraryExports kSetupExports{
    "setupapi.dll",
    {"SetupDiGetClassDevsA", "SetupDiEnumDeviceInterfaces", "SetupDiGetDeviceInterfaceDetailA",
     "SetupDiDestroyDeviceInfoList"},
    4};

}  // namespace

HidDevice::HidDevice(HidBackend& backend, UiPort& ui, Logger* logger)
    : backend_(backend), ui_(ui), logger_(logger) {}

HidDevice::~HidDevice() {
  CloseModule();
}

// A library is bound only while its flag is false, but its exports are checked on every call. A
// failure shows a message and returns false, leaving the unloading to the caller's CloseModule.
bool HidDevice::BindLibrary(HidLibrary library) {
  const LibraryExports& layout = library == HidLibrary::Hid ? kHidExports : kSetupExports;
  bool& bound = library == HidLibrary::Hid ? hidLibrary_ : setupLibrary_;
  const std::string file = layout.fileName;
  if (!bound) {
    bound = backend_.BindLibrary(library);
    if (!bound) {
      ui_.MessageBox("Error: Can't Load " + file, "", MsgButtons::Ok, MsgIcon::None);
      return false;
    }
  }
  for (int i = 0; i < layout.exportCount; ++i) {
    if (!backend_.HasExport(library, layout.exports[i])) {
      ui_.MessageBox(std::string("Error: Can't find ") + layout.exports[i] + "() in " + file, "",
                     MsgButtons::Ok, MsgIcon::None);
      return false;
    }
  }
  return true;
}

bool HidDevice::BindHidLibrary() {
  return BindLibrary(HidLibrary::Hid);
}

bool HidDevice::BindSetupLibrary() {
  return BindLibrary(HidLibrary::Setup);
}

bool HidDevice::OpenModule(std::uint16_t vendorId, std::uint16_t productId) {
  if (!BindHidLibrary() || !BindSetupLibrary()) {
    CloseModule();
    return false;
  }
  if (deviceInfoSet_) {
    backend_.DestroyDeviceInfoSet();
    deviceInfoSet_ = false;
  }
  if (!backend_.CreateDeviceInfoSet()) {
    CloseModule();
    return false;
  }
  deviceInfoSet_ = true;

  // An open while open would otherwise leave the previous three handles behind.
  CloseHandles();

  // The first open scans interfaces 0 to 49; once a match is cached, only that index is tried.
  // Example: a module found at index 7 caches 7, and the next open looks only at 7. If that fails,
  // CloseModule resets the cache to 99, so the open after it scans again.
  const bool scan = cachedInterfaceIndex_ == kNoCachedIndex;
  const int first = scan ? 0 : cachedInterfaceIndex_;
  const int last = scan ? kScanCount - 1 : cachedInterfaceIndex_;
  for (int i = first; i <= last; ++i) {
    std::string path;
    const InterfaceLookup lookup = backend_.GetInterfacePath(i, path);
    // A gap in the snapshot is skipped while scanning but ends a cached-index open.
    if (lookup == InterfaceLookup::NoInterface) {
      if (scan) {
        continue;
      }
      CloseModule();
      return false;
    }
    if (lookup == InterfaceLookup::DetailFailed) {
      CloseModule();
      return false;
    }

    // Single-handle mode opens one read/write handle. Otherwise the access-None handle serves only
    // the attribute query, and reports go through the separate write and read handles.
    if (singleHandleMode) {
      queryHandle_ = backend_.Open(path, HidAccess::ReadWrite);
    } else {
      queryHandle_ = backend_.Open(path, HidAccess::None);
      writeHandle_ = backend_.Open(path, HidAccess::Write);
      readHandle_ = backend_.Open(path, HidAccess::Read);
    }
    if (queryHandle_ != kInvalidHidHandle) {
      HidAttributes attributes;
      backend_.GetAttributes(queryHandle_, attributes);
      if ((attributes.vendorId & 0xFFFF) == vendorId &&
          (attributes.productId & 0xFFFF) == productId) {
        if (scan) {
          cachedInterfaceIndex_ = static_cast<std::uint16_t>(i);
        }
        // A match counts as open even when the write or read handle failed: IsOpen looks only at
        // the query handle, and the link refuses to send on an invalid write handle.
        const bool usable = singleHandleMode ||
                            (writeHandle_ != kInvalidHidHandle && readHandle_ != kInvalidHidHandle);
        if (!usable && logger_ != nullptr && path != unusablePath_) {
          // On Linux this is a missing permission on the hidraw node: say so once, not every
          // probe.
          logger_->Warn("module found at " + path + " but it cannot be opened for reading and " +
                        "writing (permission?)");
        }
        // Cleared on a usable open, so a later loss of access is warned about again.
        unusablePath_ = usable ? std::string() : path;
        if (logger_ != nullptr) {
          logger_->Info("module " + std::to_string(productId) + " opened at interface " +
                        std::to_string(i));
        }
        return true;
      }
    }
    CloseHandles();
    if (!scan) {
      CloseModule();
      return false;
    }
  }
  CloseModule();
  return false;
}

// Closes only handles that were really opened, then sets all three to 0, which makes IsOpen false.
void HidDevice::CloseHandles() {
  for (HidHandle* handle : {&queryHandle_, &writeHandle_, &readHandle_}) {
    if (*handle != kNoHidHandle && *handle != kInvalidHidHandle) {
      backend_.Close(*handle);
    }
    *handle = kNoHidHandle;
  }
}

void HidDevice::CloseModule() {
  const bool wasOpen = IsOpen();
  cachedInterfaceIndex_ = kNoCachedIndex;
  CloseHandles();
  if (deviceInfoSet_) {
    backend_.DestroyDeviceInfoSet();
    deviceInfoSet_ = false;
  }
  if (setupLibrary_) {
    backend_.UnloadLibrary(HidLibrary::Setup);
    setupLibrary_ = false;
  }
  if (hidLibrary_) {
    backend_.UnloadLibrary(HidLibrary::Hid);
    hidLibrary_ = false;
  }
  // Logged only when a query handle was open, so repeated closes stay silent.
  if (wasOpen && logger_ != nullptr) {
    logger_->Info("module closed");
  }
}
