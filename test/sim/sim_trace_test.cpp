/*
 * Checks the trace file the simulated module writes when SimOptions names one, and the errors
 * MakeSimModule reports. Each report that crosses the cable becomes one line: the virtual time in
 * ms, OUT or IN, and the 65 bytes as 130 lowercase hex digits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <unistd.h>

#include "support/sim_bench.h"

TEST(SimTrace, WritesOneLinePerReportOnTheCable) {
  // The process id keeps concurrent runs from sharing one file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tesmar_trace_" + std::to_string(::getpid()) + ".txt");
  {
    VirtualClock clock;
    clock.AdvanceTo(1000);
    SimOptions options;
    options.traceFile = path;
    std::string error;
    std::unique_ptr<SimModule> sim = MakeSimModule(options, &clock, error);
    ASSERT_TRUE(sim) << error;
    const HidHandle handle = sim->Open("/sim/hidraw3", HidAccess::ReadWrite);
    OutputBuffer out;
    ASSERT_TRUE(sim->Write(handle, out.Text("Power").bytes));
    sim->FailNextWrite();
    EXPECT_FALSE(sim->Write(handle, out.Text("Get_ID").bytes));  // did not cross: no line
    clock.AdvanceBy(20);
  }
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  std::filesystem::remove(path);
  ASSERT_EQ(lines.size(), 2u);
  // 14 hex digits of content are padded with 116 zeros to the full 130.
  EXPECT_EQ(lines[0], "1000 OUT 00506f77657200" + std::string(130 - 14, '0'));
  // The reply is logged at 1004, 4 ms after the write at 1000.
  EXPECT_EQ(lines[1], "1004 IN 00506f776572204f4b" + std::string(130 - 18, '0'));
  const std::regex form("[0-9]+ (OUT|IN) [0-9a-f]{130}");
  for (const std::string& line : lines) {
    EXPECT_TRUE(std::regex_match(line, form)) << line;
  }
}

TEST(SimTrace, FactoryNamesWhatWentWrong) {
  VirtualClock clock;
  std::string error;
  SimOptions options;
  options.traceFile = "/no/such/folder/trace.txt";
  EXPECT_FALSE(MakeSimModule(options, &clock, error));
  EXPECT_EQ(error, "cannot create the trace file /no/such/folder/trace.txt");
  // Resetting the options keeps the bad trace path out of the scenario checks.
  options = SimOptions{};
  options.scenario = "nosuchthing";
  EXPECT_FALSE(MakeSimModule(options, &clock, error));
  EXPECT_NE(error.find("unknown scenario \"nosuchthing\""), std::string::npos);
  options.scenario = "itemlist";
  EXPECT_TRUE(MakeSimModule(options, &clock, error));
}
