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
  const std::size_t n = std::min(bytes.size(), report.size() - offset);
  std::copy_n(bytes.begin(), n, report.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

std::vector<std::uint8_t> KwpRequest(std::uint8_t target,
                                     std::initializer_list<std::uint8_t> data) {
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
    link_.outputReport[1 + i] = static_cast<std::uint8_t>(word[i]);
  }
}

bool ModuleCommands::Send() {
  link_.outputReport[0] = 0;
  return link_.SendReport();
}

bool ModuleCommands::StoreSlot(int slot, const std::vector<std::uint8_t>& frame) {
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
  link_.outputReport[7] = 0;
  return Send();
}

bool ModuleCommands::ItemTable(int table, const std::vector<std::uint8_t>& items) {
  const char word[] = {'K', 'D', 'S', static_cast<char>('0' + table)};
  PutWord(std::string_view(word, sizeof word));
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
  return StoreSlot(23, KwpRequest(kFiEcuAddress, {kReadLocalId, localId}));
}

bool ModuleCommands::RequestFreezeFrame(std::uint8_t frame, std::uint8_t record) {
  return StoreSlot(24, KwpRequest(kFiEcuAddress, {kReadFreezeFrame, frame, 0x01, record}));
}

bool ModuleCommands::StartRoutine(std::uint8_t localId) {
  return StoreSlot(24, KwpRequest(kFiEcuAddress, {kStartRoutine, 0x81, localId}));
}

bool ModuleCommands::RunFiScript() {
  constexpr std::uint8_t fi = kFiEcuAddress;
  if (!WakeUpTiming() || !StartCommunication(fi) || !StopCommunication(fi) ||
      !StoreSlot(1, KwpRequest(fi, {0x1A})) ||        // readEcuIdentification
      !StoreSlot(2, KwpRequest(fi, {0x10, 0x80})) ||  // startDiagnosticSession
      !StoreSlot(3, KwpRequest(fi, {0x32, 0x81})) ||  // stopRoutineByLocalIdentifier
      !StoreSlot(4, KwpRequest(fi, {0x14, 0x01})) ||  // clearDiagnosticInformation
      !StoreSlot(5, KwpRequest(fi, {0x13, 0x01})) ||  // readDiagnosticTroubleCodes
      !StoreSlot(6, KwpRequest(fi, {kReadLocalId, 0x56}))) {
    return false;
  }
  for (int block = 0; block < 8; ++block) {  // eight identifier blocks, 0x00 to 0xE0
    const auto localId = static_cast<std::uint8_t>(block * 0x20);
    if (!StoreSlot(10 + block, KwpRequest(fi, {kReadLocalId, localId}))) {
      return false;
    }
  }
  for (std::uint8_t frame = 1; frame <= 3; ++frame) {
    if (!StoreSlot(19 + frame, KwpRequest(fi, {kReadFreezeFrame, frame, 0x01, 0x54}))) {
      return false;
    }
  }
  if (!StoreSlot(23, KwpRequest(fi, {kReadLocalId, 0x09}))) {
    return false;
  }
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
  return SendList({0x02, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x01, 0x00}) && Start();
}

bool ModuleCommands::RunAbsScript() {
  constexpr std::uint8_t abs = kAbsEcuAddress;
  // Every write is made whatever the one before it did; the result says whether all went out.
  bool ok = WakeUpTiming();
  ok = StartCommunication(abs) && ok;
  ok = StopCommunication(abs) && ok;
  ok = StoreSlot(1, KwpRequest(abs, {0x1A})) && ok;
  ok = StoreSlot(2, KwpRequest(abs, {0x10, 0x80})) && ok;
  ok = StoreSlot(4, KwpRequest(abs, {0x14, 0x40, 0x00})) && ok;
  ok = StoreSlot(5, KwpRequest(abs, {0x18, 0x00, 0x40, 0x00})) && ok;
  return SendList({0x02, 0x01, 0x05, 0x05, 0x05, 0x00, 0x00, 0x00}) && ok;
}
