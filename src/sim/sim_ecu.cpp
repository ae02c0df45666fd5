/*
 * Answers the services common to every simulated ECU and passes any other service to the family's
 * AnswerService, after the family has had a chance to drop the request through IgnoresRequest.
 * MakeSimEcu builds the concrete family named by the setup.
 */
#include "sim/sim_ecu.h"

#include "sim/abs_ecu.h"
#include "sim/item_list_ecu.h"
#include "sim/polled_ecu.h"

// An empty request, or one the family ignores, yields nothing, which the caller treats as a silent
// ECU. Services 0x81, 0x82, 0x3E and 0x10 are answered here with their id plus 0x40, so a family
// never sees them.
std::optional<std::vector<std::uint8_t>> SimEcu::Answer(const std::vector<std::uint8_t>& request,
                                                        std::int64_t nowMs) {
  if (request.empty() || IgnoresRequest(request)) {
    return std::nullopt;
  }
  switch (request[0]) {
    case 0x81: {  // startCommunication
      std::vector<std::uint8_t> reply{0xC1};
      const std::vector<std::uint8_t> keys = KeyBytes();
      reply.insert(reply.end(), keys.begin(), keys.end());
      return reply;
    }
    case 0x82:  // stopCommunication
      return std::vector<std::uint8_t>{0xC2};
    case 0x3E:  // testerPresent
      return std::vector<std::uint8_t>{0x7E};
    case 0x10:  // startDiagnosticSession
      // Only a session byte is accepted: {0x10, 0x81} gives {0x50, 0x81}, while {0x10} alone or
      // three bytes give {0x7F, 0x10, 0x12}.
      if (request.size() != 2) {
        return Negative(0x10, kInvalidFormat);
      }
      return std::vector<std::uint8_t>{0x50, request[1]};
    default:
      return AnswerService(request, nowMs);
  }
}

std::uint8_t SimEcu::ItemValue(std::uint8_t, std::int64_t) const {
  return 0;
}

std::vector<std::uint8_t> SimEcu::Identification() const {
  std::vector<std::uint8_t> reply;
  reply.reserve(setup_.partNumber.size() + 1);
  reply.push_back(0x5A);
  for (char c : setup_.partNumber) {
    reply.push_back(static_cast<std::uint8_t>(c));
  }
  return reply;
}

std::unique_ptr<SimEcu> MakeSimEcu(const SimEcuSetup& setup) {
  switch (setup.family) {
    case SimEcuFamily::Polled:
      return std::make_unique<PolledEcu>(setup);
    case SimEcuFamily::ItemList:
      return std::make_unique<ItemListEcu>(setup);
    case SimEcuFamily::Abs:
      return std::make_unique<AbsEcu>(setup);
  }
  // Reached only with a family value outside the three enumerators.
  return nullptr;
}
