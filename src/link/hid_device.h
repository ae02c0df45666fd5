#pragma once

#include <cstdint>
#include <string>

#include "link/hid_backend.h"

class UiPort;
class Logger;

// USB ids of the interface module.
constexpr std::uint16_t kModuleVendorId = 1240;
constexpr std::uint16_t kModuleProductId = 1527;
constexpr std::uint16_t kBootLoaderProductId = 1526;

// Finds the interface module among the HID interfaces, opens it and closes it again.
class HidDevice {
 public:
  static constexpr std::uint16_t kNoCachedIndex = 99;
  static constexpr int kScanCount = 50;

  HidDevice(HidBackend& backend, UiPort& ui, Logger* logger = nullptr);
  ~HidDevice();
  HidDevice(const HidDevice&) = delete;
  HidDevice& operator=(const HidDevice&) = delete;

  bool BindHidLibrary();
  bool BindSetupLibrary();
  bool OpenModule(std::uint16_t vendorId, std::uint16_t productId);
  void CloseModule();

  // The handles that reports go through: the single read/write handle in single-handle mode.
  HidHandle WriteHandle() const { return singleHandleMode ? queryHandle_ : writeHandle_; }
  HidHandle ReadHandle() const { return singleHandleMode ? queryHandle_ : readHandle_; }
  HidHandle QueryHandle() const { return queryHandle_; }
  bool IsOpen() const { return queryHandle_ != kNoHidHandle; }
  std::uint16_t CachedInterfaceIndex() const { return cachedInterfaceIndex_; }
  HidBackend& Backend() { return backend_; }

  // Set before a firmware-update open, cleared before every ordinary open.
  bool singleHandleMode = false;

 private:
  bool BindLibrary(HidLibrary library);
  void CloseHandles();

  HidBackend& backend_;
  UiPort& ui_;
  Logger* logger_;
  bool hidLibrary_ = false;
  bool setupLibrary_ = false;
  bool deviceInfoSet_ = false;
  std::uint16_t cachedInterfaceIndex_ = kNoCachedIndex;
  HidHandle queryHandle_ = kNoHidHandle;
  HidHandle writeHandle_ = kNoHidHandle;
  HidHandle readHandle_ = kNoHidHandle;
  std::string unusablePath_;  // the module's path last found without read/write access
};
