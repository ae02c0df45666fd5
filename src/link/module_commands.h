#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

class ModuleLink;

// K-line addresses.
constexpr std::uint8_t kFiEcuAddress = 0x11;
constexpr std::uint8_t kAbsEcuAddress = 0x28;
constexpr std::uint8_t kTesterAddress = 0xF1;

// The module's request slots. The connection scripts store a request frame in each; a polling
// list names the slots the module sends, in turn, again and again, a zero ending the list.
namespace slot {
constexpr std::uint8_t kEndOfList = 0;
constexpr std::uint8_t kIdentification = 1;     // readEcuIdentification: the part number
constexpr std::uint8_t kStartSession = 2;       // startDiagnosticSession
constexpr std::uint8_t kStopRoutine = 3;        // ends an actuator test
constexpr std::uint8_t kClearCodes = 4;         // clearDiagnosticInformation
constexpr std::uint8_t kTroubleCodes = 5;       // the trouble codes and their count
constexpr std::uint8_t kIdentifier56 = 6;       // local identifier 0x56
constexpr std::uint8_t kFirstBlock = 10;        // 10..17: identifiers 0x00, 0x20 .. 0xE0
constexpr std::uint8_t kFirstFreezeFrame = 20;  // 20, 21, 22: the first three freeze frames
constexpr std::uint8_t kPageRequest = 23;       // the local identifier a page asks for
constexpr std::uint8_t kFrameOrRoutine = 24;    // a chosen freeze frame, or an actuator test
}  // namespace slot

// A KWP2000 request frame with format byte 0x80, length byte and checksum.
std::vector<std::uint8_t> KwpRequest(std::uint8_t target, std::initializer_list<std::uint8_t> data);

// Every output report the session sends to the module. Each command fills only its own bytes of
// outputReport (the rest keeps what the previous command left) and writes it; true when written.
class ModuleCommands {
 public:
  explicit ModuleCommands(ModuleLink& link) : link_(link) {}

  bool StoreSlot(int slot, const std::vector<std::uint8_t>& frame);
  // Hands over a polling list: the given bytes from byte 7 on (the terminator included).
  bool SendList(std::initializer_list<std::uint8_t> bytes);
  bool SendList(const std::vector<std::uint8_t>& bytes);
  bool Start();
  bool Stop();
  bool WakeUpTiming();
  bool StartCommunication(std::uint8_t target);
  bool StopCommunication(std::uint8_t target);
  bool StopCommunicationNoFrame();
  // "KDS1".."KDS5" with their item list from byte 5 on.
  bool ItemTable(int table, const std::vector<std::uint8_t>& items);
  bool Power();
  bool GetId(int hour, int minute, int second);
  bool GetSerial();
  bool GetType();
  bool BootUpload();

  // Slot reprogramming asked for by the pages.
  bool RequestLocalIdentifier(std::uint8_t localId);                 // slot 23
  bool RequestFreezeFrame(std::uint8_t frame, std::uint8_t record);  // slot 24
  bool StartRoutine(std::uint8_t localId);                           // slot 24

  // The FI connection script: 28 writes back to back, ended by the first failure.
  bool RunFiScript();
  // The ABS connection script up to its check (8 writes); the caller checks the reply and
  // either repeats it or sends Start.
  bool RunAbsScript();

 private:
  void PutWord(std::string_view word);
  bool Send();

  ModuleLink& link_;
};
