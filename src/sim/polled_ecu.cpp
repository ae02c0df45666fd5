/*
 * Simulates an identifier-polled ECU. AnswerService dispatches each request on its first byte to a
 * helper that reads the shared setup_ and builds a reply. For every service handled here, a
 * positive reply starts with the service id plus 0x40, as in 0x21 to 0x61. Clearing (0x14) empties
 * setup_'s codes and freeze frames, so later code and freeze-frame reads see nothing. Routine
 * starts and stops update runningRoutine_ and routineLog_, which the public accessors expose.
 */
#include "sim/polled_ecu.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint8_t kFreezeCodeRecord = 0x54;  // "T"
constexpr std::uint8_t kRoutineId = 0x81;
constexpr std::uint8_t kOddRoutineId = 0x80;  // a positive reply the tester does not expect

// The error counters, one byte each.
constexpr std::array<std::uint8_t, 67> kCounterIds = {
    39,  40,  41,  42,  43,  44,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,
    57,  58,  59,  60,  61,  62,  63,  65,  66,  67,  92,  93,  99,  100, 101, 103, 104,
    105, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    138, 139, 142, 143, 147, 148, 149, 150, 151, 155, 157, 161, 163, 164, 166, 185};

}  // namespace

// This is a linear search over the fixed identifier table. A match makes ReadLocalId answer with
// one count byte instead of a value.
bool PolledEcu::IsCounter(std::uint8_t localId) {
  return std::find(kCounterIds.begin(), kCounterIds.end(), localId) != kCounterIds.end();
}

// A refused identifier is never supported. Without a supported line, every other identifier is
// supported. With one, only listed, value or counter identifiers are supported: supported={5} plus
// a value at 7 gives 5 and 7 but not 6.
bool PolledEcu::Supports(std::uint8_t localId) const {
  if (setup_.refused.count(localId) != 0) {
    return false;
  }
  return !setup_.onlyListedSupported || setup_.supported.count(localId) != 0 ||
         setup_.values.count(localId) != 0 || setup_.counters.count(localId) != 0;
}

// This is true only for a two-byte 0x21 read whose identifier is in the silent set. Other services
// and malformed reads are never ignored.
bool PolledEcu::IgnoresRequest(const std::vector<std::uint8_t>& request) const {
  return request.size() == 2 && request[0] == 0x21 && setup_.silent.count(request[1]) != 0;
}

std::vector<std::uint8_t> PolledEcu::AnswerService(const std::vector<std::uint8_t>& request,
                                                   std::int64_t nowMs) {
  // This assumes the request holds at least the service id byte.
  const std::uint8_t service = request[0];
  switch (service) {
    case 0x1A:  // readEcuIdentification
      return Identification();
    case 0x21:  // readDataByLocalIdentifier
      // A local identifier read must carry exactly one identifier byte.
      if (request.size() != 2) {
        return Negative(service, kInvalidFormat);
      }
      return ReadLocalId(request[1], nowMs);
    case 0x13:  // readDiagnosticTroubleCodes
      return ReadCodes();
    case 0x14: {  // clearDiagnosticInformation
      // Both codes and freeze frames are wiped whatever group bytes follow. The reply echoes those
      // bytes after 0x54.
      setup_.codes.clear();
      setup_.freezeFrames.clear();
      std::vector<std::uint8_t> reply{0x54};
      reply.insert(reply.end(), request.begin() + 1, request.end());
      return reply;
    }
    case 0x12:  // readFreezeFrameData
      return ReadFreezeFrame(request);
    case 0x31:  // startRoutineByLocalIdentifier
    case 0x32:  // stopRoutineByLocalIdentifier
      return Routine(request);
    default:
      return Negative(service, kServiceNotSupported);
  }
}

// The checks run in this order: support, counter, generated value, block identifier, and finally a
// two-byte zero answer.
std::vector<std::uint8_t> PolledEcu::ReadLocalId(std::uint8_t localId, std::int64_t nowMs) const {
  if (!Supports(localId)) {
    return Negative(0x21, kOutOfRange);
  }
  std::vector<std::uint8_t> reply{0x61, localId};
  if (IsCounter(localId)) {
    const auto it = setup_.counters.find(localId);
    // A counter identifier with no configured count still answers one byte, 0.
    reply.push_back(it == setup_.counters.end() ? 0 : it->second);
    return reply;
  }
  const auto it = setup_.values.find(localId);
  if (it != setup_.values.end()) {
    const int bytes = it->second.bytes;
    // max is the largest value the width holds, so 2 bytes give 0xFFFF. A generator result of
    // 70000 clamps to 65535 and is sent high byte first as FF FF.
    const std::int64_t max = bytes == 4 ? 0xFFFFFFFFLL : (1LL << (8 * bytes)) - 1;
    const std::int64_t value =
        std::clamp<std::int64_t>(it->second.generator.ValueAt(nowMs), 0, max);
    for (int i = bytes - 1; i >= 0; --i) {
      reply.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    }
    return reply;
  }
  // This branch applies only to multiples of 0x20 that have no value of their own.
  if (localId % 0x20 == 0) {
    // A block identifier: which of the next 32 identifiers this ECU answers.
    std::uint8_t bits[4] = {0, 0, 0, 0};
    for (int i = 0; i < 32; ++i) {
      // Identifier localId+1+i sets bit 7-(i%8) of byte i/8. For 0x20 supporting 0x21 and 0x28,
      // bits[0] becomes 0x80|0x01 = 0x81. For 0xE0, the last slot would be 0x100, so its bit stays
      // clear.
      if (localId + 1 + i <= 0xFF && Supports(static_cast<std::uint8_t>(localId + 1 + i))) {
        bits[i / 8] = static_cast<std::uint8_t>(bits[i / 8] | (0x80 >> (i % 8)));
      }
    }
    reply.insert(reply.end(), bits, bits + 4);
    return reply;
  }
  // A supported identifier with no value, count or block meaning answers two zero bytes.
  reply.push_back(0);
  reply.push_back(0);
  return reply;
}

// Only codes with the current bit are listed. reply[1] counts the code pairs that follow, so
// stored codes are left out entirely.
std::vector<std::uint8_t> PolledEcu::ReadCodes() const {
  std::vector<std::uint8_t> reply{0x53, 0};
  for (const SimCode& code : setup_.codes) {
    if ((code.status & SimCode::kCurrent) != 0) {
      reply.push_back(code.hi);
      reply.push_back(code.lo);
      ++reply[1];
    }
  }
  return reply;
}

std::vector<std::uint8_t> PolledEcu::ReadFreezeFrame(
    const std::vector<std::uint8_t>& request) const {
  // 0x12 frame 0x01 record: the record is "T" for the frame's code or a parameter 4..12.
  if (request.size() != 4 || request[1] < 1 || request[1] > 3) {
    // The request must be 0x12, a frame number 1..3, one byte echoed back, and a record byte.
    return Negative(0x12, kInvalidFormat);
  }
  const std::uint8_t frameNumber = request[1];
  const std::uint8_t record = request[3];
  if (record != kFreezeCodeRecord && (record < 4 || record > 12)) {
    return Negative(0x12, kOutOfRange);
  }
  std::uint8_t hi = 0;
  std::uint8_t lo = 0;
  // Frames whose number differs are skipped. If several matched, the last would win, but the
  // parser rejects a repeated frame number.
  for (const SimFreezeFrame& frame : setup_.freezeFrames) {
    if (frame.frame != frameNumber) {
      continue;
    }
    if (record == kFreezeCodeRecord) {
      hi = frame.codeHi;
      lo = frame.codeLo;
    } else {
      // Records 4..12 index the frame's nine values 0..8, and each is split into high and low
      // bytes.
      const std::uint16_t value = frame.values[record - 4];
      hi = static_cast<std::uint8_t>(value >> 8);
      lo = static_cast<std::uint8_t>(value & 0xFF);
    }
  }
  // An empty frame answers code 0 and values 0.
  return {0x52, frameNumber, hi, lo, request[2], record};
}

// The request is 0x31 or 0x32, then 0x81, then an optional routine byte.
std::vector<std::uint8_t> PolledEcu::Routine(const std::vector<std::uint8_t>& request) {
  const std::uint8_t service = request[0];
  if (request.size() < 2 || request.size() > 3 || request[1] != kRoutineId) {
    return Negative(service, kInvalidFormat);
  }
  const std::uint8_t routine = request.size() == 3 ? request[2] : 0;
  // The module polls its list round after round: a request repeated is logged once.
  const RoutineEvent event{service == 0x31, routine};
  // Only back-to-back repeats are dropped. start 5, start 5, stop logs start 5 then stop 0, while
  // start 5, stop, start 5 logs all three.
  if (routineLog_.empty() || !(routineLog_.back() == event)) {
    routineLog_.push_back(event);
  }
  // A stop always succeeds and ends any running routine, whatever routine byte it carries.
  if (service == 0x32) {
    runningRoutine_ = 0;
    return {0x72, kRoutineId};
  }
  // The event is already logged here, so refused starts show in RoutineLog while runningRoutine_
  // keeps its earlier value.
  if (routine == 0 || setup_.refusedRoutines.count(routine) != 0) {
    return Negative(service, kConditionsNotCorrect);
  }
  runningRoutine_ = routine;
  // An odd routine still counts as running; only its reply names 0x80 instead of 0x81.
  if (setup_.oddRoutines.count(routine) != 0) {
    return {0x71, kOddRoutineId};
  }
  return {0x71, kRoutineId};
}
