/*
 * Holds the text of each built-in simulation scenario and turns a name or path into a parsed
 * scenario. Every built-in text joins a [module] section from Module with one [ecu] section. That
 * section is either the shared polled body behind a chosen part number or one of the fixed
 * raw-string sections. Names lists the built-ins and Text maps each name to its text, so the two
 * must cover the same set. Resolve tries Text first and hands a hit to ScenarioParser::Parse. Only
 * a name that is not built in is treated as a file or reported as unknown.
 */
#include "sim/built_in_scenarios.h"

#include <filesystem>
#include <system_error>

#include "sim/scenario_parser.h"

namespace {

// Every built-in shares this module except for its firmware. That is 200, equal to new_firmware,
// except in oldfw and bootloader, which pass 199. The extra text gets its own line after
// new_firmware. With no extra, the section ends in an empty line. Example: Module("199", "state =
// bootloader") ends with "new_firmware = 200\nstate = bootloader\n".
std::string Module(std::string_view firmware, std::string_view extra = {}) {
  return "[module]\nfirmware = " + std::string(firmware) +
         "\nserial = 123456\ntype = KL1\nsupply = on\nnew_firmware = 200\n" + std::string(extra) +
         "\n";
}

// Raw values, chosen so that the 21175-0883 profile decodes them to what a running engine shows.
// With a part number of profile "20001" the freeze frames show values too (frame 1: TPS 1,
// IAP and AP 759 mmHg, ET 85 degC, ES 1300 rpm, BV 13.09 V); "20005" has no scalings for them.
constexpr std::string_view kPolledEcuAfterPartNumber = R"(
code = P0115 current                  # water temperature sensor
code = P0201 current                  # injector #1
#              frame code  TPS IAP ET  IAT AP  ES   BV  GP VSS   (parameters 4..12, raw)
freeze_frame = 1 P0115 205 819 125 70 819 3328 715 2 35
freeze_frame = 2 P0201 410 700 130 72 819 4096 720 3 52
freeze_frame = 3 P0335 102 760 100 65 819 2816 700 1 12
counter = 42 2                        # water temperature sensor failure
counter = 46 1                        # crankshaft sensor 1# failure
counter = 52 3                        # injector 1# failure
value = 9 ramp 308 2304 20000         # engine speed 1200..9000 rpm
value = 12 ramp 0 120 30000           # vehicle speed 0..120 km/h
value = 8 const 817                   # atmospheric pressure 101 kPa
value = 5 ramp 323 808 20000          # inlet air pressure 40..100 kPa
value = 4 ramp 102 819 20000          # throttle 0.5..4.0 V
value = 6 rise 60 135 300000          # water temperature 20 -> 95 degC in five minutes
value = 7 rise 60 85 300000           # inlet air temperature 20 -> 45 degC
value = 10 wobble 727 59 4000         # battery 12.2..14.4 V
value = 11 const 3                    # gear 3
value = 107 const 0x0100              # engine starting mode: Normal
value = 106 const 0x0100              # fuel cut mode: Normal
value = 91 ramp 102 614 20000         # sub-throttle 0.5..3.0 V
value = 94 const 512                  # vehicle-down sensor 2.5 V
value = 102 const 410                 # exhaust valve 2.0 V
value = 95 const 0xA000               # internal control #2 0.78 V
value = 97 const 0x8000               # internal control #3 2.5 V
value = 22 ramp 250 500 20000         # ignition timing 5..30 degrees, cylinders 1..4
value = 23 ramp 250 500 20000
value = 24 ramp 250 500 20000
value = 25 ramp 250 500 20000
value = 14 ramp 500 1500 20000        # injector times 2..6 ms, injectors 1..4
value = 15 ramp 500 1500 20000
value = 16 ramp 500 1500 20000
value = 17 ramp 500 1500 20000
value = 30 const 0x8000               # CO adjust 0, valves 1..4
value = 31 const 0x8000
value = 33 const 0x8000
value = 34 const 0x8000
value = 68 const 412                  # total operating hours 1236
value = 71 const 720                  # operating time per speed band, in 5 s
value = 73 const 2160
value = 75 const 1440
value = 77 const 720
value = 79 const 360
value = 81 const 72
value = 83 const 12
refuse = 18 19 20 21                  # no injectors 5..8
refuse = 140 141 152 158              # no supercharger, oil temperature sensor, VVT
refuse = 117 118 119 121 139 142 143  # counters of parts this vehicle lacks
silent = 161 163                      # counters it never answers (a fault of this ECU)
refuse_routine = 0xD0 0xD1 0xD2 0xD3 0xE4 0xE6
odd_routine = 0xE7                    # runs, but answers with another record
)";

// Opens with a line feed so that "[ecu]" starts a line whatever Module ended with, and puts the
// part number last before the shared body. That body is a raw string whose first character is a
// line feed, which ends the part_number line: PolledEcuText("21175-0883") gives "\n[ecu]\nfamily =
// polled\naddress = 0x11\npart_number = 21175-0883\ncode = P0115 current ...".
std::string PolledEcuText(std::string_view partNumber) {
  return "\n[ecu]\nfamily = polled\naddress = 0x11\npart_number = " + std::string(partNumber) +
         std::string(kPolledEcuAfterPartNumber);
}

constexpr std::string_view kItemListEcu = R"(
[ecu]
family = itemlist
address = 0x11
part_number = 21175-1064
item = 7 ramp 39 250 20000            # engine speed 1218..7812 rpm
item = 2 ramp 31 179 20000            # throttle 0.6..3.5 V
item = 3 ramp 82 204 20000            # inlet air pressure 40..101 kPa
item = 4 rise 80 200 300000           # water temperature 20 -> 95 degC in five minutes
item = 5 rise 80 112 300000           # inlet air temperature 20 -> 40 degC
item = 6 const 204                    # atmospheric pressure 101 kPa
item = 8 wobble 181 14 4000           # battery 12.2..14.3 V
item = 13 const 0                     # engine running
item = 14 const 1                     # injector #1: 1536 us
item = 15 const 0x80
item = 16 const 1                     # injector #2: 1536 us
item = 17 const 0x80
item = 18 ramp 25 50 20000            # ignition timing 5..30 degrees
item = 19 ramp 25 50 20000
item = 21 const 40                    # ISC duty 50 %
item = 32 const 1                     # total operating hours 300
item = 33 const 44
item = 96 const 128                   # coefficients
item = 97 const 128
item = 98 const 128
item = 99 const 128
item = 100 const 128
item = 101 const 128
item = 102 const 128
item = 103 const 64
item = 104 const 64
item = 105 const 27
item = 106 const 27
item = 64 const 0x02                  # current failure: injector #1
item = 65 const 0x08                  # current failure: water temperature sensor
item = 69 const 2                     # failure counters
item = 77 const 3
item = 71 const 1
item = 113 const 85                   # snapshot 1: ET, IAT, IAP, ES, time
item = 114 const 30
item = 115 const 205
item = 116 const 42
item = 117 const 12
item = 123 const 90                   # snapshot 2
item = 124 const 32
item = 125 const 200
item = 126 const 80
item = 127 const 30
clears = 63 64 65
clears = 113 114 115 116 117 123 124 125 126 127 133 134 135 136 144 145 146 147
)";

// Group B ("10041"): other scalings, no snapshots or counters, a third failure item.
constexpr std::string_view kItemListEcuB = R"(
[ecu]
family = itemlist
address = 0x11
part_number = 21175-0009
item = 7 ramp 24 160 20000            # engine speed 1200..8000 rpm (x 50)
item = 2 ramp 31 179 20000            # throttle 0.6..3.5 V
item = 3 const 100                    # inlet air pressure 45 kPa
item = 4 rise 80 200 300000           # water temperature 20 -> 95 degC in five minutes
item = 5 rise 80 112 300000           # inlet air temperature 20 -> 40 degC
item = 6 const 161                    # atmospheric pressure 84.8 kPa
item = 8 wobble 168 8 4000            # battery 12.5..13.75 V (x 0.078125)
item = 16 const 3                     # injectors #1..#4: 1536, 1538, 1540, 1542 us
item = 17 const 0
item = 18 const 3
item = 19 const 1
item = 20 const 3
item = 21 const 2
item = 22 const 3
item = 23 const 3
item = 32 const 100                   # ignition timing #1..#4: 22.66 degrees
item = 33 const 100
item = 34 const 100
item = 35 const 100
item = 1 const 160                    # engine emergency stop
item = 255 const 0x02                 # starter switch
item = 64 const 0x10                  # current failure: water temperature sensor
item = 66 const 0x20                  # current failure: ignition coil #1
clears = 63 64 65 66
)";

// Group C/D ("10100"): the oil temperature warning in item 63, 16-bit coefficients.
constexpr std::string_view kItemListEcuCD = R"(
[ecu]
family = itemlist
address = 0x11
part_number = 21175-3729
item = 7 ramp 16 128 20000            # engine speed 1000..8000 rpm (x 62.5)
item = 2 ramp 31 179 20000            # throttle 0.6..3.5 V
item = 3 ramp 82 204 20000            # inlet air pressure 40..101 kPa
item = 4 rise 80 200 300000           # water temperature 20 -> 95 degC in five minutes
item = 5 rise 80 112 300000           # inlet air temperature 20 -> 40 degC
item = 6 const 204                    # atmospheric pressure 101 kPa
item = 8 wobble 181 14 4000           # battery 12.2..14.3 V
item = 9 rise 20 110 300000           # oil temperature 20 -> 110 degC
item = 14 const 1                     # injectors #1..#4: 1536 us
item = 15 const 0x80
item = 16 const 1
item = 17 const 0x80
item = 24 const 1
item = 25 const 0x80
item = 26 const 1
item = 27 const 0x80
item = 18 const 100                   # ignition timing 20 degrees (x 0.4 - 20)
item = 19 const 100
item = 21 const 60                    # ISC duty 50 %
item = 32 const 1                     # total operating hours 300
item = 33 const 44
item = 37 const 120                   # operating times, 600 s each (x 5)
item = 40 const 120
item = 43 const 120
item = 46 const 120
item = 49 const 120
item = 52 const 120
item = 55 const 120
item = 58 const 120
item = 96 const 4                     # coefficients, two items each: 1.000 (x 0.000977)
item = 97 const 0
item = 98 const 4
item = 99 const 0
item = 100 const 4
item = 101 const 0
item = 102 const 4
item = 103 const 0
item = 104 const 4
item = 105 const 0
item = 106 const 4
item = 107 const 0
item = 63 const 0x02                  # current failure: oil temperature warning
item = 64 const 0x01                  # current failure: injector #2
item = 69 const 1                     # failure counters
item = 72 const 2
item = 84 const 4
item = 133 const 171                  # snapshot 1: TPS, IAP, ET, IAT, ES, BV, time
item = 115 const 205
item = 113 const 85
item = 114 const 30
item = 116 const 42
item = 136 const 181
item = 117 const 12
item = 144 const 150                  # snapshot 2
item = 125 const 200
item = 123 const 90
item = 124 const 32
item = 126 const 80
item = 147 const 175
item = 127 const 30
clears = 63 64 65
clears = 113 114 115 116 117 123 124 125 126 127 133 134 135 136 144 145 146 147
)";

// The only built-in at address 0x28 rather than 0x11. AbsEcu's service 0x18 lists its two codes,
// one current and one stored, with their statuses, until service 0x14 empties the list.
constexpr std::string_view kAbsEcu = R"(
[ecu]
family = abs
address = 0x28
part_number = 16082-0031
code = P5013 current                  # rear inlet valve
code = P5043 stored                   # front wheel speed sensor wiring
)";

// Serves the "unsupported" name: a polled ECU with part number 21175-9999 and three value lines.
// Their generators match engine speed, water temperature and battery in the polled body. It has no
// codes, freeze frames, counters, refusals or routines.
constexpr std::string_view kUnsupportedEcu = R"(
[ecu]
family = polled
address = 0x11
part_number = 21175-9999
value = 9 ramp 308 2304 20000
value = 6 rise 60 135 300000
value = 10 wobble 727 59 4000
)";

}  // namespace

// Resolve's unknown-name message lists the built-ins in this order. Each name has a branch in
// Text, so a built-in added to one must be added to the other.
std::vector<std::string> BuiltInScenarios::Names() {
  return {"polled", "polled20001", "itemlist", "itemlist10041", "itemlist10100",
          "abs",    "unsupported", "oldfw",    "bootloader"};
}

// Compares the name against each built-in in turn. Any other name gives an empty string, which
// Resolve reads as "not built in".
std::string BuiltInScenarios::Text(std::string_view name) {
  if (name == "polled") {
    return Module("200") + PolledEcuText("21175-0883");
  }
  if (name == "polled20001") {
    // Only the part number differs from "polled".
    return Module("200") + PolledEcuText("21175-0017");
  }
  if (name == "itemlist") {
    return Module("200") + std::string(kItemListEcu);
  }
  if (name == "itemlist10041") {
    return Module("200") + std::string(kItemListEcuB);
  }
  if (name == "itemlist10100") {
    return Module("200") + std::string(kItemListEcuCD);
  }
  if (name == "abs") {
    return Module("200") + std::string(kAbsEcu);
  }
  if (name == "unsupported") {
    return Module("200") + std::string(kUnsupportedEcu);
  }
  // The same ECU as "polled", behind firmware 199, one below the module's new_firmware of 200.
  if (name == "oldfw") {
    return Module("199") + PolledEcuText("21175-0883");
  }
  // Firmware 199 as in oldfw, plus a state line in the module section, so the text runs
  // "...new_firmware = 200\nstate = bootloader\n\n[ecu]...".
  if (name == "bootloader") {
    return Module("199", "state = bootloader") + PolledEcuText("21175-0883");
  }
  return {};
}

// Built-ins take precedence: a file named "polled" in the working folder is never read, because
// Text matches the name first. An empty argument becomes kDefault, "polled".
std::optional<SimScenario> BuiltInScenarios::Resolve(const std::string& nameOrPath,
                                                     std::string& error) {
  const std::string name = nameOrPath.empty() ? std::string(kDefault) : nameOrPath;
  const std::string text = Text(name);
  ScenarioParser parser;
  if (!text.empty()) {
    // The label stands where a file name would in the parser's messages. A failed parse returns
    // the parser's empty result as it is.
    std::optional<SimScenario> scenario = parser.Parse(text, "built-in scenario " + name, error);
    if (scenario) {
      // Only built-ins get their name set here.
      scenario->name = name;
    }
    return scenario;
  }
  // The error_code overload keeps a failing check, such as a folder that cannot be searched, from
  // throwing; exists then returns false.
  std::error_code ec;
  // A string with no '/' and no '.' that is not an existing path counts as a misspelt name.
  // Example: "poled" gives: unknown scenario "poled" (built in: polled polled20001 itemlist
  // itemlist10041 itemlist10100 abs unsupported oldfw bootloader; or give a scenario file).
  // "my.scn", even if missing, and an existing file "scen" go to ParseFile instead.
  const bool looksLikeName = name.find('/') == std::string::npos &&
                             name.find('.') == std::string::npos &&
                             !std::filesystem::exists(name, ec);
  if (looksLikeName) {
    error = "unknown scenario \"" + name + "\" (built in:";
    for (const std::string& known : Names()) {
      error += " " + known;
    }
    error += "; or give a scenario file)";
    return std::nullopt;
  }
  // Anything path-like or existing goes to ParseFile, and its result is returned as it is.
  return parser.ParseFile(name, error);
}
