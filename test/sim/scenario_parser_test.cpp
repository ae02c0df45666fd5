/*
 * Checks how simulator scenarios are described and read: the built-in names, a sectioned key =
 * value parser with [module], [faults] and [ecu] sections, its "file:line: message" errors, and
 * turning a name or a file path into a scenario. The parsed ECU setups, module data and fault
 * settings are compared field by field. The value generators are checked by sampling their curves
 * at given times.
 */
#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "sim/built_in_scenarios.h"
#include "sim/scenario_parser.h"
#include "sim/value_generator.h"

namespace {

// The process id in the name keeps parallel runs from sharing a file, and binary mode writes the
// text unchanged.
std::filesystem::path TempFile(const std::string& name, const std::string& text) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tesmar_sim_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace

// Lists every built-in with its firmware, boot loader flag, family, part number and counts of
// current codes, stored codes and freeze frames. The size assertion fails if a built-in is added
// without a row here.
TEST(BuiltInScenarios, AllParseAndDescribeTheirVehicle) {
  struct Expect {
    const char* name;
    const char* firmware;
    bool bootLoader;
    SimEcuFamily family;
    const char* part;
    int currentCodes;
    int storedCodes;
    int freezeFrames;
  };
  const Expect table[] = {
      {"polled", "200", false, SimEcuFamily::Polled, "21175-0883", 2, 0, 3},
      {"polled20001", "200", false, SimEcuFamily::Polled, "21175-0017", 2, 0, 3},
      {"itemlist", "200", false, SimEcuFamily::ItemList, "21175-1064", 0, 0, 0},
      {"itemlist10041", "200", false, SimEcuFamily::ItemList, "21175-0009", 0, 0, 0},
      {"itemlist10100", "200", false, SimEcuFamily::ItemList, "21175-3729", 0, 0, 0},
      {"abs", "200", false, SimEcuFamily::Abs, "16082-0031", 1, 1, 0},
      {"unsupported", "200", false, SimEcuFamily::Polled, "21175-9999", 0, 0, 0},
      {"oldfw", "199", false, SimEcuFamily::Polled, "21175-0883", 2, 0, 3},
      {"bootloader", "199", true, SimEcuFamily::Polled, "21175-0883", 2, 0, 3},
  };
  ASSERT_EQ(BuiltInScenarios::Names().size(), std::size(table));
  for (const Expect& e : table) {
    std::string error;
    const std::optional<SimScenario> s = BuiltInScenarios::Resolve(e.name, error);
    ASSERT_TRUE(s) << e.name << ": " << error;
    EXPECT_EQ(s->name, e.name);
    EXPECT_EQ(s->module.firmware, e.firmware) << e.name;
    EXPECT_EQ(s->module.serial, "123456") << e.name;
    EXPECT_EQ(s->module.newFirmware, "200") << e.name;
    EXPECT_EQ(s->module.inBootLoader, e.bootLoader) << e.name;
    ASSERT_EQ(s->ecus.size(), 1u) << e.name;
    EXPECT_EQ(s->ecus[0].family, e.family) << e.name;
    EXPECT_EQ(s->ecus[0].partNumber, e.part) << e.name;
    int current = 0;
    int stored = 0;
    for (const SimCode& code : s->ecus[0].codes) {
      // A code counts as current when its status has the kCurrent bit set, and as stored
      // otherwise.
      ++(code.status & SimCode::kCurrent ? current : stored);
    }
    EXPECT_EQ(current, e.currentCodes) << e.name;
    EXPECT_EQ(stored, e.storedCodes) << e.name;
    EXPECT_EQ(static_cast<int>(s->ecus[0].freezeFrames.size()), e.freezeFrames) << e.name;
  }
  std::string error;
  // An empty name resolves to the "polled" scenario.
  EXPECT_EQ(BuiltInScenarios::Resolve("", error)->name, "polled");
}

// Lines may end in CRLF or LF, and a "#" starts a comment even after a value. "code = 0x4115 0x48"
// splits into hi 0x41 and status 0x48. Freeze frame P1530 gives code bytes 0x15 and 0x30. The
// silent list takes decimal and hex alike (161, 0xA3 = 163), repeated refuse lines add up, and a
// supported line sets onlyListedSupported. The second ECU gets address 0x28 without an address
// key.
TEST(ScenarioParser, ReadsEveryKeyAndIgnoresCommentsAndCarriageReturns) {
  const std::string text =
      "# a test vehicle\r\n"
      "[module]\r\n"
      "firmware = 123   # trailing comment\r\n"
      "serial = ABC123\r\n"
      "type = X\r\n"
      "supply = off\r\n"
      "state = bootloader\r\n"
      "new_firmware = 201\r\n"
      "index = 19\r\n"
      "[faults]\n"
      "link_lost_after = 2500\n"
      "tmr_errors = 2\n"
      "unplug_after = 90000\n"
      "fail_write = Start\n"
      "boot_vanish_after = 100\n"
      "[ecu]\n"
      "part_number = 21175-0952\n"
      "family = polled\n"  // family may come after other keys
      "code = 0x4115 0x48\n"
      "freeze_frame = 2 P1530 1 2 3 4 5 6 7 8 0xFFFF\n"
      "counter = 52 0x10\n"
      "value = 68 bytes 4 const 3601\n"
      "refuse = 1 2\n"
      "refuse = 3\n"
      "silent = 161 0xA3\n"
      "supported = 9 10\n"
      "refuse_routine = 0xCC\n"
      "odd_routine = 0xE7 0xE5\n"
      "[ecu]\n"
      "family = abs\n"
      "part_number = 16082-0001\n";
  std::string error;
  const std::optional<SimScenario> s = ScenarioParser().Parse(text, "t", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->module.firmware, "123");
  EXPECT_EQ(s->module.serial, "ABC123");
  EXPECT_FALSE(s->module.supply);
  EXPECT_TRUE(s->module.inBootLoader);
  EXPECT_EQ(s->module.interfaceIndex, 19);
  EXPECT_EQ(s->faults.linkLostAfterMs, 2500);
  EXPECT_EQ(s->faults.tmrErrors, 2);
  EXPECT_EQ(s->faults.failWriteCommand, "Start");
  EXPECT_EQ(s->faults.bootVanishAfter, 100);
  ASSERT_EQ(s->ecus.size(), 2u);
  const SimEcuSetup& fi = s->ecus[0];
  ASSERT_EQ(fi.codes.size(), 1u);
  EXPECT_EQ(fi.codes[0].hi, 0x41);
  EXPECT_EQ(fi.codes[0].status, 0x48);
  ASSERT_EQ(fi.freezeFrames.size(), 1u);
  EXPECT_EQ(fi.freezeFrames[0].codeHi, 0x15);
  EXPECT_EQ(fi.freezeFrames[0].codeLo, 0x30);
  EXPECT_EQ(fi.freezeFrames[0].values[8], 0xFFFF);
  EXPECT_EQ(fi.counters.at(52), 16);
  EXPECT_EQ(fi.values.at(68).bytes, 4);
  EXPECT_EQ(fi.refusedRoutines, (std::set<std::uint8_t>{0xCC}));
  EXPECT_EQ(fi.oddRoutines, (std::set<std::uint8_t>{0xE5, 0xE7}));
  EXPECT_EQ(fi.refused, (std::set<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(fi.silent, (std::set<std::uint8_t>{161, 163}));
  EXPECT_TRUE(fi.onlyListedSupported);
  EXPECT_EQ(s->ecus[1].address, 0x28);
}

// Parsing fails with no scenario, and the error is the file name, the line and one message. Blank
// lines count toward the line number. A missing family or part_number is reported at the section's
// header line, and a duplicate at its second appearance. The address clash is reported at the
// second [ecu] header, because polled and itemlist ECUs both default to address 17.
TEST(ScenarioParser, RejectsAFaultyTextWithTheLineAndNothingElse) {
  struct Case {
    const char* text;
    const char* message;  // after "bad.scn:"
  };
  const Case cases[] = {
      {"[modul]\n", "1: unknown section [modul] (module, faults or ecu)"},
      {"[module\n", "1: a section header ends with \"]\""},
      {"firmware = 200\n", "1: firmware stands outside a section"},
      {"[module]\n\nfirmware 200\n", "3: expected \"[section]\" or \"key = value\""},
      {"[module]\ncolour = red\n", "2: unknown key \"colour\" in [module]"},
      {"[module]\nfirmware = 20\n", "2: firmware must be 3 plain characters, not \"20\""},
      {"[module]\nserial = 111111\nserial = 222222\n", "3: serial is given twice in this section"},
      {"[module]\n[faults]\n[module]\n", "3: [module] is given twice"},
      {"[module]\nsupply = maybe\n", "2: supply must be on or off"},
      {"[module]\nfirmware =\n", "2: firmware has no value"},
      {"[faults]\ntmr_errors = many\n", "2: tmr_errors: \"many\" is not a number from 0 to 100000"},
      {"[faults]\nfail_write = Comm 05\n", "2: fail_write takes a number or one command word"},
      {"[ecu]\npart_number = 21175-0883\n", "1: [ecu] needs a family (polled, itemlist or abs)"},
      {"[ecu]\nfamily = diesel\n", "2: family must be polled, itemlist or abs"},
      {"[ecu]\nfamily = polled\n", "1: [ecu] needs a part_number"},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\nitem = 7 const 3\n",
       "4: item does not apply to a family = polled ECU"},
      {"[ecu]\nfamily = abs\npart_number = 16082-0031\ncode = X5013\n",
       "4: code: \"X5013\" is not a code (P and four digits, or 0x and four hex digits)"},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\nvalue = 9 ramp 1 2\n",
       "4: value: expected \"ramp LOW HIGH PERIOD_MS\""},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\nvalue = 9 bytes 1 const 300\n",
       "4: value: \"300\" is not a number from 0 to 255"},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\nvalue = 9 bytes\n",
       "4: value takes \"bytes WIDTH\" with a width from 1 to 4"},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\nvalue = 9 wobble 10 20 100\n",
       "4: value: the wobble leaves 0..65535"},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\nvalue = 9 sine 1 2 3\n",
       "4: value: unknown value generator \"sine\" (const, ramp, rise, wobble)"},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\nfreeze_frame = 4 P0115 1 2 3 4 5 6 7 8 "
       "9\n",
       "4: freeze_frame: \"4\" is not a number from 1 to 3"},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\ncounter = 52 3\ncounter = 52 4\n",
       "5: counter 52 is given twice"},
      {"[ecu]\nfamily = itemlist\npart_number = 21175-1064\nsilent = 7\n",
       "4: silent does not apply to a family = itemlist ECU"},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\ncounter = 5 3\n",
       "4: counter: 5 is not an error counter identifier"},
      {"[ecu]\nfamily = polled\npart_number = 21175-0883\n[ecu]\nfamily = itemlist\n"
       "part_number = 21175-1064\n",
       "4: two ECUs at address 17"},
      {"[ecu]\nfamily = polled\naddress = 0xF1\npart_number = 21175-0883\n",
       "3: address must not be 0 or 0xF1 (the tester)"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<SimScenario> s = ScenarioParser().Parse(c.text, "bad.scn", error);
    EXPECT_FALSE(s) << c.text;
    EXPECT_EQ(error, std::string("bad.scn:") + c.message) << c.text;
  }
}

// A path to a readable file is parsed, and a file holding only [module] gives no ECUs. Parse
// errors are prefixed with the full path. An unreadable path gets the cannot-read message, and a
// word like "tractor" that is neither gets the unknown-scenario message listing the built-ins in
// order.
TEST(ScenarioParser, FilesAndNamesResolveOrSayWhyNot) {
  std::string error;
  const auto good = TempFile("good.scn", "[module]\nfirmware = 201\n");
  const std::optional<SimScenario> s = BuiltInScenarios::Resolve(good.string(), error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->module.firmware, "201");
  EXPECT_TRUE(s->ecus.empty());

  const auto bad = TempFile("bad.scn",
                            "[module]\nfirmware = 201\n[ecu]\nfamily = polled\n"
                            "part_number = 21175-0883\nspeed = fast\n");
  EXPECT_FALSE(BuiltInScenarios::Resolve(bad.string(), error));
  EXPECT_EQ(error, bad.string() + ":6: unknown key \"speed\" in [ecu]");

  EXPECT_FALSE(BuiltInScenarios::Resolve("/no/such/file.scn", error));
  EXPECT_EQ(error, "cannot read the scenario file /no/such/file.scn");

  EXPECT_FALSE(BuiltInScenarios::Resolve("tractor", error));
  EXPECT_EQ(error,
            "unknown scenario \"tractor\" (built in: polled polled20001 itemlist itemlist10041 "
            "itemlist10100 abs unsupported "
            "oldfw bootloader; or give a scenario file)");
  std::filesystem::remove(good);
  std::filesystem::remove(bad);
}

// Const holds its value. Ramp runs low to high by half the period and back, so 250 of 1000 ms
// gives 150 and 1000 gives 100 again. Rise climbs from 60 to 135 over the period and then stays;
// halfway, 97.5 comes out as 97. Wobble starts at its centre 726 and reaches +60 at a quarter
// period and −60 at three quarters.
TEST(ValueGenerator, MovesAsItsFormSays) {
  struct Case {
    ValueGenerator g;
    std::int64_t ms;
    std::int64_t value;
  };
  using K = ValueGenerator::Kind;
  const Case cases[] = {
      {{K::Const, 7, 0, 0}, 123456, 7},          {{K::Ramp, 100, 200, 1000}, 0, 100},
      {{K::Ramp, 100, 200, 1000}, 250, 150},     {{K::Ramp, 100, 200, 1000}, 500, 200},
      {{K::Ramp, 100, 200, 1000}, 750, 150},     {{K::Ramp, 100, 200, 1000}, 1000, 100},
      {{K::Rise, 60, 135, 300000}, 0, 60},       {{K::Rise, 60, 135, 300000}, 150000, 97},
      {{K::Rise, 60, 135, 300000}, 900000, 135}, {{K::Wobble, 726, 60, 4000}, 0, 726},
      {{K::Wobble, 726, 60, 4000}, 1000, 786},   {{K::Wobble, 726, 60, 4000}, 3000, 666},
      {{K::Wobble, 726, 60, 4000}, 4000, 726},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.g.ValueAt(c.ms), c.value) << static_cast<int>(c.g.kind) << " at " << c.ms;
  }
}
