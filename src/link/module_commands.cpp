/*
 * Builds the output reports that program and drive the interface module, each filled into
 * ModuleLink's outputReport and written by SendReport. A command puts an ASCII word from byte 1
 * and its parameters from byte 5, 7 or 8. StoreSlot puts a KWP2000 request frame into a numbered
 * slot, SendList names the slots to poll, and Start begins polling. The FI and ABS scripts send
 * these in a fixed order: wake-up timing, start and stop communication, slot contents, item tables
 * (FI only), the polling list, and for FI, Start.
 */
#include "link/module_commands.h"

#include <algorithm>
#include <span>

#include "link/module_link.h"

namespace {

constexpr std::uint8_t kReadLocalId = 0x21;
constexpr std::uint8_t kReadFreezeFrame = 0x12;
constexpr std::uint8_t kStartRoutine = 0x31;

// Copies bytes into the report from offset on; what goes past its last byte is left out.
void PutBytes(HidReport& report, std::size_t offset, std::span<const std::uint8_t> bytes) {
  // Only the bytes up to the report's end are copied, so offset must not pass the report's size.
  // Example: a 60-byte frame at offset 8 of the 65-byte report copies 57 bytes.
  const std::size_t n = std::min(bytes.size(), report.size() - offset);
  std::copy_n(bytes.begin(), n, report.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

std::vector<std::uint8_t> KwpRequest(std::uint8_t target,
                                     std::initializer_list<std::uint8_t> data) {
  // Format 0x80, target, tester address and data length, then the data and a checksum over all
  // bytes before it. Example: KwpRequest(0x11, {0x1A}) gives 80 11 F1 01 1A followed by its
  // checksum.
  std::vector<std::uint8_t> frame{0x80, target, kTesterAddress,
                                  static_cast<std::uint8_t>(data.size())};
  for (std::uint8_t b : data) {
    frame.push_back(b);
  }
  frame.push_back(Iso14230Checksum(frame.data(), frame.size()));
  return frame;
}

void ModuleCommands::PutWord(std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Writes the characters from byte 1 on without a terminator; the bytes after the word keep
    // their earlier contents.
    link_.outputReport[1 + i] = static_cast<std::uint8_t>(word[i]);
  }
}

bool ModuleCommands::Send() {
  link_.outputReport[0] = 0;
  return link_.SendReport();
}

bool ModuleCommands::StoreSlot(int slot, const std::vector<std::uint8_t>& frame) {
  // The word is "Comm" followed by the slot in two digits, so slot 5 gives "Comm05" and slot 23
  // gives "Comm23". The frame length goes in byte 7 and the frame from byte 8.
  const char word[] = {
      'C', 'o', 'm', 'm', static_cast<char>('0' + slot / 10), static_cast<char>('0' + slot % 10)};
  PutWord(std::string_view(word, sizeof word));
  link_.outputReport[7] = static_cast<std::uint8_t>(frame.size());
  PutBytes(link_.outputReport, 8, frame);
  return Send();
}

bool ModuleCommands::SendList(std::initializer_list<std::uint8_t> bytes) {
  return SendList(std::vector<std::uint8_t>(bytes));
}

bool ModuleCommands::SendList(const std::vector<std::uint8_t>& bytes) {
  PutWord("List");
  PutBytes(link_.outputReport, 7, bytes);
  return Send();
}

bool ModuleCommands::Start() {
  PutWord("Start");
  return Send();
}

bool ModuleCommands::Stop() {
  PutWord("Stop");
  return Send();
}

bool ModuleCommands::WakeUpTiming() {
  PutWord("InitL");
  link_.outputReport[7] = 2;
  link_.outputReport[8] = 0x19;
  link_.outputReport[9] = 0x19;
  link_.outputReport[31] = 0;
  return Send();
}

bool ModuleCommands::StartCommunication(std::uint8_t target) {
  // StartCommunication has no length byte: format 0x81 carries the length itself.
  const std::uint8_t frame[] = {0x81, target, kTesterAddress, 0x81,
                                static_cast<std::uint8_t>(0x81 + target + kTesterAddress + 0x81)};
  PutWord("Init0");
  link_.outputReport[7] = sizeof frame;
  PutBytes(link_.outputReport, 8, frame);
  return Send();
}

bool ModuleCommands::StopCommunication(std::uint8_t target) {
  const auto frame = KwpRequest(target, {0x82});
  PutWord("DisC.");
  link_.outputReport[7] = static_cast<std::uint8_t>(frame.size());
  PutBytes(link_.outputReport, 8, frame);
  return Send();
}

bool ModuleCommands::StopCommunicationNoFrame() {
  PutWord("DisC.");
  // Only the length is set to 0; bytes from 8 on still hold the previous frame.
  link_.outputReport[7] = 0;
  return Send();
}

bool ModuleCommands::ItemTable(int table, const std::vector<std::uint8_t>& items) {
  const char word[] = {'K', 'D', 'S', static_cast<char>('0' + table)};
  PutWord(std::string_view(word, sizeof word));
  // The four-letter word takes bytes 1 to 4, so the items start at byte 5.
  PutBytes(link_.outputReport, 5, items);
  return Send();
}

bool ModuleCommands::Power() {
  PutWord("Power");
  return Send();
}

bool ModuleCommands::GetId(int hour, int minute, int second) {
  PutWord("Get_ID");
  link_.outputReport[7] = static_cast<std::uint8_t>(hour);
  link_.outputReport[8] = static_cast<std::uint8_t>(minute);
  link_.outputReport[9] = static_cast<std::uint8_t>(second);
  return Send();
}

bool ModuleCommands::GetSerial() {
  PutWord("Get_SN");
  return Send();
}

bool ModuleCommands::GetType() {
  PutWord("Get_Type");
  return Send();
}

bool ModuleCommands::BootUpload() {
  PutWord("Boot_Upload");
  return Send();
}

bool ModuleCommands::RequestLocalIdentifier(std::uint8_t localId) {
  return StoreSlot(slot::kPageRequest, KwpRequest(kFiEcuAddress, {kReadLocalId, localId}));
}

bool ModuleCommands::RequestFreezeFrame(std::uint8_t frame, std::uint8_t record) {
  return StoreSlot(slot::kFrameOrRoutine,
                   KwpRequest(kFiEcuAddress, {kReadFreezeFrame, frame, 0x01, record}));
}

bool ModuleCommands::StartRoutine(std::uint8_t localId) {
  return StoreSlot(slot::kFrameOrRoutine,
                   KwpRequest(kFiEcuAddress, {kStartRoutine, 0x81, localId}));
}

bool ModuleCommands::RunFiScript() {
  constexpr std::uint8_t fi = kFiEcuAddress;
  // The || chain stops at the first failed write, so the later steps are not sent.
  if (!WakeUpTiming() || !StartCommunication(fi) || !StopCommunication(fi) ||
      !StoreSlot(slot::kIdentification, KwpRequest(fi, {0x1A})) ||
      !StoreSlot(slot::kStartSession, KwpRequest(fi, {0x10, 0x80})) ||
      !StoreSlot(slot::kStopRoutine, KwpRequest(fi, {0x32, 0x81})) ||
      !StoreSlot(slot::kClearCodes, KwpRequest(fi, {0x14, 0x01})) ||
      !StoreSlot(slot::kTroubleCodes, KwpRequest(fi, {0x13, 0x01})) ||
      !StoreSlot(slot::kIdentifier56, KwpRequest(fi, {kReadLocalId, 0x56}))) {
    return false;
  }
  for (int block = 0; block < 8; ++block) {  // eight identifier blocks, 0x00 to 0xE0
    // Block 0 reads identifier 0x00 into slot 10, and block 7 reads 0xE0 into slot 17.
    const auto localId = static_cast<std::uint8_t>(block * 0x20);
    if (!StoreSlot(slot::kFirstBlock + block, KwpRequest(fi, {kReadLocalId, localId}))) {
      return false;
    }
  }
  for (std::uint8_t frame = 1; frame <= 3; ++frame) {
    // Frames 1, 2 and 3 go to slots 20, 21 and 22.
    if (!StoreSlot(slot::kFirstFreezeFrame - 1 + frame,
                   KwpRequest(fi, {kReadFreezeFrame, frame, 0x01, 0x54}))) {
      return false;
    }
  }
  if (!StoreSlot(slot::kPageRequest, KwpRequest(fi, {kReadLocalId, 0x09}))) {
    return false;
  }
  // Cleared first so that no slot frame left in the report trails the item list. With the empty
  // lists of tables 2 to 5, only the word is left.
  link_.ClearOutputReport();
  if (!ItemTable(1,
                 {0xF0, 0xEF, 0xEF, 0xEE, 0xED, 0xEC, 0xE4, 0xE3, 0xE2, 0xE1, 0xE0, 0x40, 0x41})) {
    return false;
  }
  for (int table = 2; table <= 5; ++table) {
    link_.ClearOutputReport();
    if (!ItemTable(table, {})) {
      return false;
    }
  }
  // The session opened, the eight blocks read once, the part number asked for.
  std::vector<std::uint8_t> list{slot::kStartSession};
  for (int block = 0; block < 8; ++block) {
    list.push_back(static_cast<std::uint8_t>(slot::kFirstBlock + block));
  }
  list.push_back(slot::kIdentification);
  list.push_back(slot::kEndOfList);
  // The list is 2, 10 to 17, 1 and the ending 0, eleven bytes from byte 7. Start is sent only
  // after the list was written.
  return SendList(list) && Start();
}

bool ModuleCommands::RunAbsScript() {
  constexpr std::uint8_t abs = kAbsEcuAddress;
  // Every write is made whatever the one before it did; the result says whether all went out.
  bool ok = WakeUpTiming();
  ok = StartCommunication(abs) && ok;
  ok = StopCommunication(abs) && ok;
  ok = StoreSlot(slot::kIdentification, KwpRequest(abs, {0x1A})) && ok;
  ok = StoreSlot(slot::kStartSession, KwpRequest(abs, {0x10, 0x80})) && ok;
  ok = StoreSlot(slot::kClearCodes, KwpRequest(abs, {0x14, 0x40, 0x00})) && ok;
  ok = StoreSlot(slot::kTroubleCodes, KwpRequest(abs, {0x18, 0x00, 0x40, 0x00})) && ok;
  using namespace slot;
  // Three ending zeros fill the list to eight bytes. The result is false when this write or any
  // earlier one failed.
  return SendList({kStartSession, kIdentification, kTroubleCodes, kTroubleCodes, kTroubleCodes,
                   kEndOfList, kEndOfList, kEndOfList}) &&
         ok;
}
