/*
 * Simulates an ECU that is read item by item. Values are keyed by item number, and the part number
 * is spread over ten items at construction. After ClearFailures, a cleared set forces the listed
 * items to read 0. AnswerService refuses every service.
 */
#include "sim/item_list_ecu.h"

#include <algorithm>
#include <array>

namespace {

// Items that carry characters 1..10 of the part number.
constexpr std::array<std::uint8_t, 10> kPartNumberItems = {0xF0, 0xEF, 0xEE, 0xED, 0xEC,
                                                           0xE4, 0xE3, 0xE2, 0xE1, 0xE0};

}  // namespace

ItemListEcu::ItemListEcu(const SimEcuSetup& setup) : SimEcu(setup) {
  // A part number shorter than ten characters fills only the first items of the list.
  for (std::size_t i = 0; i < kPartNumberItems.size() && i < setup_.partNumber.size(); ++i) {
    // An item the scenario sets itself wins over the part number.
    setup_.values.emplace(
        kPartNumberItems[i],
        SimValue{1, ValueGenerator::Const(static_cast<std::uint8_t>(setup_.partNumber[i]))});
  }
}

std::uint8_t ItemListEcu::ItemValue(std::uint8_t item, std::int64_t nowMs) const {
  const auto it = setup_.values.find(item);
  if (it == setup_.values.end() || cleared_.count(item) != 0) {
    return 0;
  }
  // Clamping keeps wide generator values in one byte: -5 reads 0, and 300 reads 255.
  return static_cast<std::uint8_t>(
      std::clamp<std::int64_t>(it->second.generator.ValueAt(nowMs), 0, 255));
}

void ItemListEcu::ClearFailures() {
  cleared_.insert(setup_.clearedItems.begin(), setup_.clearedItems.end());
}

std::vector<std::uint8_t> ItemListEcu::AnswerService(const std::vector<std::uint8_t>& request,
                                                     std::int64_t) {
  return Negative(request[0], kServiceNotSupported);
}
