/*
 * Matches ECU part numbers against the profile tables and builds an item-list ECU's part number
 * from its reports. AssembleItemListPartNumber gathers characters over several reports; once the
 * number is complete but unknown, it rewrites the report into an identification reply, whose
 * layout IdentificationPartNumber reads and WriteIdentificationReply writes. AvailabilityOf and
 * OffersParameter then decide which live-data boxes a profile offers.
 */
#include "ecu/ecu_identification.h"

#include <algorithm>

#include "ecu/polled_live_rows.h"

namespace {

// Item/value pairs of an item-list report: value in byte i, its item number in byte i + 30.
constexpr std::size_t kFirstPairByte = 3;
constexpr std::size_t kLastPairByte = 22;
constexpr std::size_t kItemNumberOffset = 30;

bool Contains(std::span<const std::string_view> keys, std::string_view partNumber) {
  return std::find(keys.begin(), keys.end(), partNumber) != keys.end();
}

}  // namespace

std::string_view LookUpPolledProfile(std::string_view partNumber) {
  std::string_view code;
  // No early exit: a part number listed twice takes the later group's code.
  for (const PolledProfileGroup& group : PolledProfileTable()) {
    if (Contains(group.keys, partNumber)) {
      code = group.profileCode;
    }
  }
  return code;
}

// As with the polled table, a later matching row wins; with no match the result is nullptr.
const ItemListProfileRow* LookUpItemListProfile(std::string_view partNumber) {
  const ItemListProfileRow* found = nullptr;
  for (const ItemListProfileRow& row : ItemListProfileTable()) {
    if (Contains(row.keys, partNumber)) {
      found = &row;
    }
  }
  return found;
}

IdentifyResult IdentifyEcu(EcuProfile& profile, std::string_view partNumber) {
  profile.partNumber = partNumber;
  profile.profileCode = LookUpPolledProfile(partNumber);
  // An unknown part number leaves profileCode empty.
  return profile.Identified() ? IdentifyResult::Identified : IdentifyResult::Unsupported;
}

bool IdentifyItemListEcu(EcuProfile& profile) {
  // Cleared first, so a failed lookup keeps no mask from an earlier ECU.
  profile.parameterMask.clear();
  const ItemListProfileRow* row = LookUpItemListProfile(profile.itemPartNumber);
  if (row == nullptr) {
    return false;
  }
  profile.profileCode = row->profileCode;
  profile.parameterMask = row->parameterMask;
  return true;
}

void CollectPartNumberItems(const HidReport& report, std::string& partNumber) {
  // Any other length, such as an empty string on the first call, restarts from kNoPartNumberYet;
  // later reports then only overwrite characters in place.
  if (partNumber.size() != kPartNumberLength) {
    partNumber = kNoPartNumberYet;
  }
  // Bytes 3..22 hold twenty values, with their item numbers in bytes 33..52. An item listed in
  // kPartNumberItems puts its value at that item's position in the part number, and other items
  // are ignored.
  for (std::size_t i = kFirstPairByte; i <= kLastPairByte; ++i) {
    const std::uint8_t item = report[i + kItemNumberOffset];
    const auto* slot = std::find(kPartNumberItems.begin(), kPartNumberItems.end(), item);
    if (slot != kPartNumberItems.end()) {
      partNumber[static_cast<std::size_t>(slot - kPartNumberItems.begin())] =
          static_cast<char>(report[i]);
    }
  }
}

// Returns Waiting while any character is still kMissingPartNumberChar. A complete part number that
// matches no row overwrites the input report.
ItemListProgress AssembleItemListPartNumber(EcuProfile& profile, HidReport& input) {
  if (profile.Identified()) {
    return ItemListProgress::Identified;
  }
  CollectPartNumberItems(input, profile.itemPartNumber);
  if (IdentifyItemListEcu(profile)) {
    return ItemListProgress::Identified;
  }
  if (profile.itemPartNumber.find(kMissingPartNumberChar) != std::string::npos) {
    return ItemListProgress::Waiting;
  }
  WriteIdentificationReply(input, profile.itemPartNumber);
  return ItemListProgress::HandedOver;
}

std::optional<std::string> IdentificationPartNumber(const HidReport& report) {
  // Only the expected length and response id are accepted; the part number is the
  // kPartNumberLength bytes from kIdentificationPartNumberByte.
  if (report[4] != kIdentificationLength || report[5] != kIdentificationResponseId) {
    return std::nullopt;
  }
  const auto* first = report.data() + kIdentificationPartNumberByte;
  return std::string(first, first + kPartNumberLength);
}

void WriteIdentificationReply(HidReport& report, std::string_view partNumber) {
  report[4] = kIdentificationLength;
  report[5] = kIdentificationResponseId;
  // A shorter part number is padded with kMissingPartNumberChar, and a longer one is cut to
  // kPartNumberLength.
  for (std::size_t i = 0; i < kPartNumberLength; ++i) {
    const char c = i < partNumber.size() ? partNumber[i] : kMissingPartNumberChar;
    report[kIdentificationPartNumberByte + i] = static_cast<std::uint8_t>(c);
  }
}

// For example, message "Not supported" and part number "X" give "Not supported\r\n\nECM ID: X".
std::string UnsupportedEcuMessage(std::string_view message, std::string_view partNumber) {
  std::string text(message);
  text += "\r\n\nECM ID: ";
  text += partNumber;
  return text;
}

// The first entry with the code wins; no match gives a default-constructed entry.
ParameterAvailability AvailabilityOf(std::string_view profileCode) {
  for (const ParameterAvailability& entry : ParameterAvailabilityTable()) {
    if (entry.profileCode == profileCode) {
      return entry;
    }
  }
  return ParameterAvailability{};
}

// Group 1 ids test bit (id - kFirstGroup1) of group1Word, so kFirstGroup1 + 3 tests bit 3. Group 2
// ids are always offered. The k-th id of kGroup3 tests bit k of group3Word, and any other id is
// not offered.
bool OffersParameter(const ParameterAvailability& availability, int controlId) {
  using namespace polled_live_box;
  if (controlId >= kFirstGroup1 && controlId < kFirstGroup2) {
    return (availability.group1Word >> (controlId - kFirstGroup1)) & 1U;
  }
  if (controlId >= kFirstGroup2 && controlId <= kLastGroup2) {
    return true;
  }
  const auto* box = std::find(kGroup3.begin(), kGroup3.end(), controlId);
  if (box == kGroup3.end()) {
    return false;
  }
  return (availability.group3Word >> (box - kGroup3.begin())) & 1U;
}
