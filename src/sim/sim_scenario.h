#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/value_generator.h"

// Kinds of virtual ECU.
enum class SimEcuFamily { Polled, ItemList, Abs };

// One trouble code as the ECU stores it: two code bytes and a status byte (0x40: current).
struct SimCode {
  static constexpr std::uint8_t kCurrent = 0x40;
  std::uint8_t hi = 0;
  std::uint8_t lo = 0;
  std::uint8_t status = kCurrent;
};

// A freeze frame of an identifier-polled ECU: the code it was recorded for and the raw values
// of freeze-frame parameters 4..12.
struct SimFreezeFrame {
  int frame = 1;  // 1..3
  std::uint8_t codeHi = 0;
  std::uint8_t codeLo = 0;
  std::array<std::uint16_t, 9> values{};
};

// A live value: a local identifier (polled ECU) or item number (item-list ECU), its reply width
// in bytes (polled ECU: 1..4, big-endian) and how it moves.
struct SimValue {
  int bytes = 2;
  ValueGenerator generator;
};

// One virtual ECU as a scenario describes it.
struct SimEcuSetup {
  SimEcuFamily family = SimEcuFamily::Polled;
  std::uint8_t address = 0x11;
  std::string partNumber;  // ten characters
  std::vector<SimCode> codes;
  std::vector<SimFreezeFrame> freezeFrames;       // polled
  std::map<std::uint8_t, std::uint8_t> counters;  // polled: error counter identifier -> count
  std::map<std::uint8_t, SimValue> values;        // polled: by identifier; item list: by item
  std::set<std::uint8_t> refused;                 // polled: identifiers answered 0x7F
  std::set<std::uint8_t> silent;                  // polled: identifiers never answered
  bool onlyListedSupported = false;               // polled: "supported" was given
  std::set<std::uint8_t> supported;               // polled: the identifiers it was given
  std::set<std::uint8_t> refusedRoutines;         // polled: routines answered 0x7F 0x31
  std::set<std::uint8_t> oddRoutines;             // polled: routines run, answered 0x71 0x80
  std::vector<std::uint8_t> clearedItems;         // item list: items the clear command zeroes
};

// The interface module itself.
struct SimModuleSetup {
  std::string firmware = "200";     // "ID" reply, three characters
  std::string serial = "123456";    // "SN" reply, six characters
  std::string type = "KL1";         // what follows "Tp"
  bool supply = true;               // "Power OK" or "No Power"
  bool inBootLoader = false;        // starts waiting in its boot loader
  std::string newFirmware = "200";  // the version after a complete flash
  int interfaceIndex = 3;           // where it sits among the HID interfaces
};

// Faults to inject; negative or zero values switch a fault off.
struct SimFaults {
  std::int64_t linkLostAfterMs = -1;  // "Disconnected" this long after the first ECU session opened
  int tmrErrors = 0;                  // the first N wake-ups of the ABS ECU answer "TMR Error"
  std::int64_t unplugAfterMs = -1;    // the module leaves the bus for good at this time
  int failWriteNumber = 0;            // the Nth output report (from 1) fails
  std::string failWriteCommand;       // the first output report starting with this text fails
  int bootVanishAfter = -1;           // the boot loader drops off after N data reports
};

// A complete virtual vehicle: the module, its faults and the ECUs on the K-line.
struct SimScenario {
  std::string name;
  SimModuleSetup module;
  SimFaults faults;
  std::vector<SimEcuSetup> ecus;
};
