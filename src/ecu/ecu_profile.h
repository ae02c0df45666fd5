#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kPartNumberLength = 10;     // "21175-" and four digits
constexpr std::size_t kParameterMaskLength = 46;  // one "0"/"1" per item-list parameter
constexpr char kMissingPartNumberChar = '.';      // a character not received yet
constexpr std::string_view kNoPartNumberYet = "..........";

// The item-list page's "Select All" and the state before identification / after "Unselect All".
constexpr std::string_view kAllParametersMask = "1111111111111111111111111111111111111111111111";
constexpr std::string_view kNoParametersMask = "0000000000000000000000000000000000000000000000";

// The connected or replayed ECU: its part number and what the identification tables made of it.
struct EcuProfile {
  std::string partNumber;     // as reported by the ECU, for example "21175-0883"
  std::string profileCode;    // five digits such as "20005"; empty while the ECU is unknown
  std::string parameterMask;  // item-list family: 46 "0"/"1"; any other length means none
  std::string itemPartNumber{kNoPartNumberYet};  // item-list family: assembled from items

  bool Identified() const { return !profileCode.empty(); }
  // Held at ten full stops while no item-list session runs.
  void ResetItemPartNumber() { itemPartNumber = kNoPartNumberYet; }
};
