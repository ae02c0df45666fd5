/*
 * Answers requests to the simulated ABS ECU by their first byte: identification, a list of every
 * trouble code, and a clear that empties the code list whatever group bytes follow, so later code
 * reads list none; every other service is refused.
 */
#include "sim/abs_ecu.h"

std::vector<std::uint8_t> AbsEcu::AnswerService(const std::vector<std::uint8_t>& request,
                                                std::int64_t) {
  const std::uint8_t service = request[0];
  switch (service) {
    case 0x1A:  // readEcuIdentification
      return Identification();
    case 0x18: {  // readDiagnosticTroubleCodesByStatus: every code, with its status
      if (request.size() != 4) {
        return Negative(service, kInvalidFormat);
      }
      // 0x58 is the service plus 0x40; the code count takes one byte, then each code adds hi, lo
      // and status.
      std::vector<std::uint8_t> reply{0x58, static_cast<std::uint8_t>(setup_.codes.size())};
      for (const SimCode& code : setup_.codes) {
        reply.push_back(code.hi);
        reply.push_back(code.lo);
        reply.push_back(code.status);
      }
      return reply;
    }
    case 0x14: {  // clearDiagnosticInformation
      setup_.codes.clear();
      std::vector<std::uint8_t> reply{0x54};
      reply.insert(reply.end(), request.begin() + 1, request.end());
      return reply;
    }
    default:
      return Negative(service, kServiceNotSupported);
  }
}
