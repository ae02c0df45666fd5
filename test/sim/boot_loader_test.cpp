/*
 * Runs a simulated module through a firmware update. A text command moves the application into a
 * Gone state, and after clock time it appears as a boot loader. A Flasher opens it with one handle
 * and sends command reports 2 and 1, the image in 64-byte data reports, then command 3. The tests
 * check that the image arrives byte for byte and that the module comes back as the application
 * with the new version. They also check that a boot loader which vanishes mid-flash returns still
 * waiting for a second attempt.
 */
#include <gtest/gtest.h>

#include "link/hid_device.h"
#include "support/scripted_ui.h"
#include "support/sim_bench.h"

namespace {

// 24576 = 384 × 64, so the image fills exactly the 384 data reports the tests count.
constexpr std::size_t kImageSize = 24576;

// Byte 1 holds 15 and byte 2 the command. Command 1 also carries the image size low byte first in
// bytes 7 and 8: 24576 = 0x6000 gives 0x00 and 0x60.
HidReport BootCommand(std::uint8_t command) {
  HidReport report{};
  report[1] = 15;
  report[2] = command;
  if (command == 1) {
    report[7] = kImageSize & 0xFF;
    report[8] = kImageSize >> 8;
  }
  return report;
}

// The pattern i*7+3 is truncated to eight bits and varies from byte to byte, so a misplaced or
// dropped report shows up in the comparison.
std::vector<std::uint8_t> Image() {
  std::vector<std::uint8_t> image(kImageSize);
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  // Data that looks like a command must still count as data.
  image[64] = 15;
  image[65] = 3;
  return image;
}

// The update window's side: the boot loader opened with one read/write handle.
struct Flasher {
  // singleHandleMode is set before any Open, so OpenModule uses one handle for both reading and
  // writing.
  explicit Flasher(SimBench& b) : bench(b), device(*b.sim, ui) { device.singleHandleMode = true; }
  bool Open() { return device.OpenModule(kModuleVendorId, kBootLoaderProductId); }
  bool Send(const HidReport& report) { return bench.sim->Write(device.WriteHandle(), report); }
  // 15/2, 15/1, the data reports, 15/3; the number of reports that went through.
  int Flash(const std::vector<std::uint8_t>& image) {
    int sent = 0;
    sent += Send(BootCommand(2)) ? 1 : 0;
    sent += Send(BootCommand(1)) ? 1 : 0;
    // Each report takes 64 image bytes from position 1, and byte 0 stays 0. On the first failed
    // write it returns the count so far and skips command 3. Each report advances the clock by 10,
    // which lets time-based faults fire.
    for (std::size_t at = 0; at < image.size(); at += 64) {
      HidReport data{};
      std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(at), 64, data.begin() + 1);
      if (!Send(data)) {
        return sent;
      }
      ++sent;
      bench.clock.AdvanceBy(10);
    }
    return sent + (Send(BootCommand(3)) ? 1 : 0);
  }

  SimBench& bench;
  ScriptedUi ui;
  HidDevice device;
};

}  // namespace

// The old application answers ID199. After Boot_Upload it is Gone at once, so a further write
// fails and the boot loader can be opened only after 100 clock units. Once 2 + 384 + 1 reports are
// through, it goes away again and returns as the application with firmware "200".
TEST(SimBootLoader, BootUploadFlashAndBackWithTheNewFirmware) {
  SimBench bench("oldfw", SimPacing::Fast());
  OutputBuffer out;
  bench.Send(out.Text("Get_ID"));
  bench.clock.AdvanceBy(10);
  EXPECT_TRUE(IsText(bench.inputs.back().report, "ID199"));

  ASSERT_TRUE(bench.Send(out.Text("Boot_Upload")));
  EXPECT_EQ(bench.sim->Personality(), SimPersonality::Gone);
  EXPECT_FALSE(bench.Send(out.Text("Boot Upload")));  // the update window's write: ignored
  Flasher flasher(bench);
  EXPECT_FALSE(flasher.Open());
  bench.clock.AdvanceBy(100);
  ASSERT_TRUE(flasher.Open());
  EXPECT_EQ(bench.sim->Personality(), SimPersonality::BootLoader);

  const std::vector<std::uint8_t> image = Image();
  EXPECT_EQ(flasher.Flash(image), 2 + 384 + 1);
  EXPECT_TRUE(bench.sim->ImageComplete());
  EXPECT_EQ(bench.sim->ReceivedImage(), image);
  EXPECT_EQ(bench.sim->Personality(), SimPersonality::Gone);
  flasher.device.CloseModule();

  bench.clock.AdvanceBy(100);
  EXPECT_EQ(bench.sim->Personality(), SimPersonality::Application);
  EXPECT_EQ(bench.sim->FirmwareVersion(), "200");
  // The module has come back as the application, so the bench opens a new handle before sending
  // again.
  bench.handle = bench.OpenModule();
  bench.Send(out.Text("Get_ID"));
  bench.clock.AdvanceBy(10);
  EXPECT_TRUE(IsText(bench.inputs.back().report, "ID200"));
}

// With bootVanishAfter = 100 the boot loader takes 100 data reports (100 × 64 = 6400 bytes), and
// the 101st write fails. Flash therefore returns 2 + 100. After 100 clock units it is back as a
// boot loader.
TEST(SimBootLoader, VanishesMidFlashAndComesBackWaiting) {
  SimScenario scenario = SimBench::Scenario("bootloader");
  scenario.faults.bootVanishAfter = 100;
  SimBench bench(scenario, SimPacing::Fast());
  Flasher flasher(bench);
  ASSERT_TRUE(flasher.Open());
  EXPECT_EQ(flasher.Flash(Image()), 2 + 100);
  EXPECT_FALSE(bench.sim->ImageComplete());
  EXPECT_EQ(bench.sim->ReceivedImage().size(), 100u * 64);
  EXPECT_EQ(bench.sim->Personality(), SimPersonality::Gone);
  flasher.device.CloseModule();

  bench.clock.AdvanceBy(100);
  EXPECT_EQ(bench.sim->Personality(), SimPersonality::BootLoader);
  ASSERT_TRUE(flasher.Open());
  // 15/3 before the image is whole keeps it in the boot loader.
  EXPECT_TRUE(flasher.Send(BootCommand(1)));
  EXPECT_TRUE(flasher.Send(BootCommand(3)));
  EXPECT_EQ(bench.sim->Personality(), SimPersonality::BootLoader);
  // The second attempt goes through.
  EXPECT_EQ(flasher.Flash(Image()), 2 + 384 + 1);
  EXPECT_TRUE(bench.sim->ImageComplete());
  bench.clock.AdvanceBy(100);
  EXPECT_EQ(bench.sim->Personality(), SimPersonality::Application);
  EXPECT_EQ(bench.sim->FirmwareVersion(), "200");
}
