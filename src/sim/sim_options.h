#pragma once

#include <filesystem>
#include <string>

// K-line and USB timing of the virtual module. The defaults are those of a real K-line at
// ISO 14230 default timing: about ten request/response round trips per second.
struct SimPacing {
  int baud = 10400;          // K-line rate; 0: bytes take no time on the line
  int p2Ms = 30;             // an ECU's reply delay (25..50)
  int p2MaxMs = 50;          // how long the module waits for a reply that does not come
  int p3Ms = 55;             // pause after a reply before the next request
  int wakeUpMs = -1;         // wake-up pattern; -1: the low and high times that "InitL" gave
  int commandReplyMs = 4;    // the module's own text replies
  int reEnumerateMs = 1500;  // off the bus while restarting into or out of the boot loader

  // About twenty times faster, for tests that want many polls in little virtual time.
  static SimPacing Fast() { return SimPacing{0, 2, 5, 3, 5, 1, 100}; }
};

// What the program and the tests choose: which vehicle, where the trace goes, how fast.
struct SimOptions {
  std::string scenario;             // a built-in name or a scenario file; empty: "polled"
  std::filesystem::path traceFile;  // empty: no trace
  SimPacing pacing;
};
