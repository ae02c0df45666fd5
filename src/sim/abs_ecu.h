#pragma once

#include "sim/sim_ecu.h"

// The ABS ECU: identification, trouble codes by status (0x40: current) and clearing.
class AbsEcu : public SimEcu {
 public:
  explicit AbsEcu(const SimEcuSetup& setup) : SimEcu(setup) {}

 protected:
  std::vector<std::uint8_t> AnswerService(const std::vector<std::uint8_t>& request,
                                          std::int64_t nowMs) override;
};
