/*
 * Runs HidDevice against a scripted HID backend and scripted message boxes to pin down how the
 * module is found and opened. The scan looks up interface indices 0 to 49 and compares vendor and
 * product on their low 16 bits, closing each rejected device and going on. The found index is
 * cached and reused until CloseModule or a failed open clears it. An open takes three handles
 * (query with no access, write, read), or one read-write handle in single-handle mode. Missing
 * libraries or exports end the open with one captionless box, and an inaccessible module is logged
 * only once.
 */
#include "link/hid_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/logger.h"
#include "support/scripted_hid_backend.h"
#include "support/scripted_ui.h"

namespace {

// device is constructed from bus and ui, so those members are declared first and are initialised
// before it.
struct HidDeviceTest : ::testing::Test {
  ScriptedHidBackend bus;
  ScriptedUi ui;
  HidDevice device{bus, ui};

  // The state expected after CloseModule or any failed open: no handles, both libraries unloaded,
  // the device info set released and no cached index.
  void ExpectEverythingReleased() {
    EXPECT_EQ(bus.openHandles, 0);
    EXPECT_FALSE(bus.hidLoaded);
    EXPECT_FALSE(bus.setupLoaded);
    EXPECT_FALSE(bus.infoSetHeld);
    EXPECT_EQ(device.CachedInterfaceIndex(), HidDevice::kNoCachedIndex);
  }
};

TEST_F(HidDeviceTest, ScansUpToTheModuleThenUsesTheCachedIndexUntilClosed) {
  // Indices 0..18 hold other devices, so the module at 19 is reached only after 19 rejections.
  for (int i = 0; i < 19; ++i) {
    bus.AddInterface(i, 0x046D, 0xC52B);  // other HID devices ahead of the module
  }
  bus.AddInterface(19, kModuleVendorId, kModuleProductId);

  ASSERT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));
  // Twenty lookups cover indices 0 through 19.
  EXPECT_EQ(bus.lookedUp.size(), 20u);
  EXPECT_EQ(device.CachedInterfaceIndex(), 19);
  // Three handles stay open: the module's query, write and read handles.
  EXPECT_EQ(bus.openHandles, 3);  // the 19 rejected devices were closed again

  bus.lookedUp.clear();
  // While an index is cached, the next open looks up only that index instead of rescanning.
  ASSERT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));  // no close in between
  EXPECT_EQ(bus.lookedUp, std::vector<int>{19});

  // Closing clears the cache, so the third open scans from index 0 again and makes 20 lookups.
  device.CloseModule();
  ExpectEverythingReleased();
  bus.lookedUp.clear();
  ASSERT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));
  EXPECT_EQ(bus.lookedUp.size(), 20u);
}

TEST_F(HidDeviceTest, AnInterfaceBeyondIndex49IsNeverFound) {
  // Index 50 lies past the scan limit. The scan makes 50 lookups (0..49), then fails and releases
  // everything.
  bus.AddInterface(50, kModuleVendorId, kModuleProductId);
  EXPECT_FALSE(device.OpenModule(kModuleVendorId, kModuleProductId));
  EXPECT_EQ(bus.lookedUp.size(), 50u);
  EXPECT_EQ(*std::max_element(bus.lookedUp.begin(), bus.lookedUp.end()), 49);
  ExpectEverythingReleased();
}

TEST_F(HidDeviceTest, IdsAreComparedOnTheirLow16BitsAndBothMustMatch) {
  struct Case {
    std::uint32_t vendor;
    std::uint32_t product;
    std::uint16_t wantProduct;
    bool found;
  };
  // 0x10000 + 1240 has low 16 bits 1240, so it matches 1240. Products 1526 and 1527 must match
  // exactly in each direction.
  const Case cases[] = {
      {1240, 1527, 1527, true},
      {1240, 1526, 1527, false},  // the boot loader is not the application ...
      {1240, 1526, 1526, true},   // ... and is found when asked for
      {1240, 1527, 1526, false},
      {1241, 1527, 1527, false},
      {0x10000 + 1240, 0x20000 + 1527, 1527, true},  // high bits are ignored
  };
  for (const Case& c : cases) {
    ScriptedHidBackend oneBus;
    oneBus.AddInterface(0, c.vendor, c.product);
    HidDevice one(oneBus, ui);
    EXPECT_EQ(one.OpenModule(1240, c.wantProduct), c.found)
        << c.vendor << "/" << c.product << " asked " << c.wantProduct;
    // A non-matching device leaves no handle open; a match leaves the usual three.
    EXPECT_EQ(oneBus.openHandles, c.found ? 3 : 0);
  }
}

TEST_F(HidDeviceTest, ARejectedDeviceIsClosedAndTheScanGoesOn) {
  bus.AddInterface(2, kModuleVendorId, 1234);
  bus.AddInterface(5, kModuleVendorId, kModuleProductId);
  ASSERT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));
  EXPECT_EQ(device.CachedInterfaceIndex(), 5);
  // Six opens for two devices, with the module's first at position 3. The rejected device at index
  // 2 therefore took three opens before being closed.
  ASSERT_EQ(bus.opens.size(), 6u);
  EXPECT_EQ(bus.opens[0].path, "/dev/hid2");
  EXPECT_EQ(bus.opens[3].path, "/dev/hid5");
  EXPECT_EQ(bus.openHandles, 3);
}

TEST_F(HidDeviceTest, OrdinaryOpenTakesThreeHandlesSingleHandleModeOne) {
  bus.AddInterface(0, kModuleVendorId, kModuleProductId);
  ASSERT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));
  ASSERT_EQ(bus.opens.size(), 3u);
  // The handles are opened in a fixed order: the query handle with no access, then write, then
  // read.
  EXPECT_EQ(bus.opens[0].access, HidAccess::None);
  EXPECT_EQ(bus.opens[1].access, HidAccess::Write);
  EXPECT_EQ(bus.opens[2].access, HidAccess::Read);
  EXPECT_NE(device.WriteHandle(), device.ReadHandle());
  device.CloseModule();

  bus.opens.clear();
  // singleHandleMode must be set before opening. One ReadWrite handle then serves as query, write
  // and read handle.
  device.singleHandleMode = true;
  ASSERT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));
  ASSERT_EQ(bus.opens.size(), 1u);
  EXPECT_EQ(bus.opens[0].access, HidAccess::ReadWrite);
  EXPECT_EQ(device.WriteHandle(), device.QueryHandle());
  EXPECT_EQ(device.ReadHandle(), device.QueryHandle());
}

TEST_F(HidDeviceTest, MissingLibrariesAndExportsAreReportedWithoutCaption) {
  struct Case {
    bool hidMissing;
    bool setupMissing;
    std::string missingExport;
    std::string message;
  };
  // Each case breaks exactly one library or export. The box text must match exactly, and each text
  // names the library the export was looked up in.
  const Case cases[] = {
      {true, false, "", "Error: Can't Load hid.dll"},
      {false, true, "", "Error: Can't Load setupapi.dll"},
      {false, false, "HidD_GetHidGuid", "Error: Can't find HidD_GetHidGuid() in hid.dll"},
      {false, false, "HidD_SetNumInputBuffers",
       "Error: Can't find HidD_SetNumInputBuffers() in hid.dll"},
      {false, false, "SetupDiDestroyDeviceInfoList",
       "Error: Can't find SetupDiDestroyDeviceInfoList() in setupapi.dll"},
  };
  for (const Case& c : cases) {
    ScriptedHidBackend oneBus;
    oneBus.AddInterface(0, kModuleVendorId, kModuleProductId);
    oneBus.hidLibraryMissing = c.hidMissing;
    oneBus.setupLibraryMissing = c.setupMissing;
    if (!c.missingExport.empty()) {
      oneBus.missingExports.insert(c.missingExport);
    }
    ScriptedUi oneUi;
    // The scripted UI holds a single answer, because exactly one box is expected.
    oneUi.answers = {MsgAnswer::Ok};
    HidDevice one(oneBus, oneUi);
    EXPECT_FALSE(one.OpenModule(kModuleVendorId, kModuleProductId));
    ASSERT_EQ(oneUi.boxes.size(), 1u) << c.message;
    EXPECT_EQ(oneUi.boxes[0].text, c.message);
    EXPECT_EQ(oneUi.boxes[0].caption, "");
    EXPECT_FALSE(oneBus.hidLoaded);  // a failed open unloads what it bound
    EXPECT_FALSE(oneBus.setupLoaded);
    // No device is opened when binding fails, so the libraries are bound before any scan starts.
    EXPECT_TRUE(oneBus.opens.empty());
  }
}

TEST_F(HidDeviceTest, AFailedInterfaceDetailQueryEndsTheSearch) {
  bus.AddInterface(3, 0x046D, 0xC52B);
  bus.AddInterface(5, kModuleVendorId, kModuleProductId);
  // The detail query fails at index 3, before the module at 5 is reached. The scan stops there and
  // releases everything instead of skipping index 3.
  bus.detailFailsAt.insert(3);
  EXPECT_FALSE(device.OpenModule(kModuleVendorId, kModuleProductId));
  EXPECT_EQ(bus.lookedUp.back(), 3);
  ExpectEverythingReleased();
}

TEST_F(HidDeviceTest, CachedOpenFailsWhenTheModuleMovedAndTheNextOpenScansAgain) {
  bus.AddInterface(4, kModuleVendorId, kModuleProductId);
  ASSERT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));
  // The cached index 4 now has no module. The next open tries only index 4 and fails without
  // rescanning. That failure clears the cache, so the open after it scans and finds index 7.
  bus.interfaces.erase(4);
  bus.AddInterface(7, kModuleVendorId, kModuleProductId);  // replugged elsewhere
  EXPECT_FALSE(device.OpenModule(kModuleVendorId, kModuleProductId));
  ExpectEverythingReleased();
  EXPECT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));
  EXPECT_EQ(device.CachedInterfaceIndex(), 7);
}

TEST_F(HidDeviceTest, ADeviceThatCannotBeOpenedIsSkipped) {
  bus.AddInterface(1, kModuleVendorId, kModuleProductId);
  bus.interfaces[1].openable = false;  // held by another program
  bus.AddInterface(2, kModuleVendorId, kModuleProductId);
  // The unopenable match at index 1 is passed over, and the scan takes index 2.
  ASSERT_TRUE(device.OpenModule(kModuleVendorId, kModuleProductId));
  EXPECT_EQ(device.CachedInterfaceIndex(), 2);
  EXPECT_EQ(bus.openHandles, 3);
}

TEST_F(HidDeviceTest, AModuleWithoutReadWriteAccessIsLoggedOnce) {
  // The log file is removed before and after the test, so a message left by an earlier run cannot
  // satisfy the search below.
  const auto file = std::filesystem::temp_directory_path() / "tesmar_hid_device_test.log";
  std::filesystem::remove(file);
  Logger logger(file);
  HidDevice logged(bus, ui, &logger);
  bus.AddInterface(2, kModuleVendorId, kModuleProductId);
  bus.refusedAccess = {HidAccess::Read, HidAccess::Write};  // the hidraw node is root's
  // Found all the same: its ids are read through the query handle, which needs no access.
  ASSERT_TRUE(logged.OpenModule(kModuleVendorId, kModuleProductId));
  logged.CloseModule();
  ASSERT_TRUE(logged.OpenModule(kModuleVendorId, kModuleProductId));  // the next probe
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  // The message names the device path of the inaccessible module.
  const auto first = log.find("module found at /dev/hid2 but it cannot be opened");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("module found", first + 1), std::string::npos);  // once, not every probe
  std::filesystem::remove(file);
}

}  // namespace
