#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/hid_report.h"
#include "ecu/ecu_identification_table.h"
#include "ecu/ecu_profile.h"

// Turning ECU part numbers into profiles: the identifier-polled family's table (part number
// from an identification reply) and the item-list family's table (part number assembled from
// items). Pure logic: the caller shows the unsupported-ECU message and disconnects.

enum class IdentifyResult {
  Identified,   // the profile code is set
  Unsupported,  // no key matched: show the unsupported-ECU message, then disconnect
};

// What one tick of the item-list assembly came to.
enum class ItemListProgress {
  Identified,  // the item-list table (or an earlier identification) gave a profile code
  HandedOver,  // complete but not an item-list ECU: the report now holds an identification reply
  Waiting,     // a character of the part number is still missing
};

// Identification reply: byte 4 (length) 11, byte 5 0x5A, part number in bytes 6..15.
constexpr std::uint8_t kIdentificationLength = 11;
constexpr std::uint8_t kIdentificationResponseId = 0x5A;
constexpr std::size_t kIdentificationPartNumberByte = 6;

// Item numbers that carry characters 1..10 of the part number in item/value reports.
constexpr std::array<std::uint8_t, kPartNumberLength> kPartNumberItems{
    0xF0, 0xEF, 0xEE, 0xED, 0xEC, 0xE4, 0xE3, 0xE2, 0xE1, 0xE0};

// Stores the part number, clears the profile code and runs the identifier-polled table
// (exact comparison, the last matching group wins). Leaves the parameter mask alone.
IdentifyResult IdentifyEcu(EcuProfile& profile, std::string_view partNumber);

// Runs the item-list table on profile.itemPartNumber: clears the parameter mask and, on a match,
// sets the profile code and mask. Without a match the mask stays empty and the code untouched,
// so applying the mask to the item-list page changes nothing. True on a match.
bool IdentifyItemListEcu(EcuProfile& profile);

// One tick of the item-list page while the profile code is empty: copies the part-number
// characters found among the report's item/value pairs into profile.itemPartNumber, runs
// IdentifyItemListEcu, and when the part number is complete but in no item-list row, rewrites
// `input` as an identification reply for the session controller (the caller then stores it as
// the shared input report, sets listedPage to the live list and ends its cycle).
ItemListProgress AssembleItemListPartNumber(EcuProfile& profile, HidReport& input);

// Copies the part-number characters of one item/value report into `partNumber` (ten
// characters; anything else is first reset to ten full stops). Also used on recorded reports.
void CollectPartNumberItems(const HidReport& report, std::string& partNumber);

// The ten characters of an identification reply, or nothing when the report is not one.
std::optional<std::string> IdentificationPartNumber(const HidReport& report);
// Makes `report` an identification reply carrying `partNumber` (ten characters).
void WriteIdentificationReply(HidReport& report, std::string_view partNumber);

// The unsupported-ECU message box text: the language's message, a line break, an empty line,
// "ECM ID: " and the part number.
std::string UnsupportedEcuMessage(std::string_view message, std::string_view partNumber);

// Table look-ups without touching a profile: the code, or empty / nullptr when no key matches.
std::string_view LookUpPolledProfile(std::string_view partNumber);
const ItemListProfileRow* LookUpItemListProfile(std::string_view partNumber);

// The availability words of an identifier-polled profile; for any other code (empty, item-list)
// an entry with an empty code and both words 0, so only group 2 is offered then.
ParameterAvailability AvailabilityOf(std::string_view profileCode);
// Whether the profile offers the check box with this control id (false for ids not on the page).
bool OffersParameter(const ParameterAvailability& availability, int controlId);
