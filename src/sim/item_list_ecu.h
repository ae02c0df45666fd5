#pragma once

#include <set>

#include "sim/sim_ecu.h"

// An engine ECU of the item-list family: a table of item values (0..255 per item number) that
// the module reads by itself, with the part number in items 0xF0 .. 0xE0 and a clear command.
class ItemListEcu : public SimEcu {
 public:
  explicit ItemListEcu(const SimEcuSetup& setup);

  std::uint8_t ItemValue(std::uint8_t item, std::int64_t nowMs) const override;
  void ClearFailures() override;

 protected:
  std::vector<std::uint8_t> AnswerService(const std::vector<std::uint8_t>& request,
                                          std::int64_t nowMs) override;
  std::vector<std::uint8_t> KeyBytes() const override { return {0xE9, 0x8F}; }

 private:
  std::set<std::uint8_t> cleared_;
};
