#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/sim_scenario.h"

// A virtual ECU on the K-line: answers the requests addressed to it, as KWP2000 service data
// (service id first). The services every ECU knows live here; each family adds its own.
class SimEcu {
 public:
  // Negative response codes.
  static constexpr std::uint8_t kServiceNotSupported = 0x11;
  static constexpr std::uint8_t kInvalidFormat = 0x12;
  static constexpr std::uint8_t kConditionsNotCorrect = 0x22;
  static constexpr std::uint8_t kOutOfRange = 0x31;

  explicit SimEcu(SimEcuSetup setup) : setup_(std::move(setup)) {}
  virtual ~SimEcu() = default;
  SimEcu(const SimEcu&) = delete;
  SimEcu& operator=(const SimEcu&) = delete;

  std::uint8_t Address() const { return setup_.address; }
  SimEcuFamily Family() const { return setup_.family; }
  const std::string& PartNumber() const { return setup_.partNumber; }
  // Item-list ECUs are read by the module through its item tables, not through its slots.
  bool ReadByItems() const { return setup_.family == SimEcuFamily::ItemList; }

  // The reply to one request at the given time; nothing when the ECU stays silent.
  std::optional<std::vector<std::uint8_t>> Answer(const std::vector<std::uint8_t>& request,
                                                  std::int64_t nowMs);

  // Item-list family: the value of one item now, and the clear command.
  virtual std::uint8_t ItemValue(std::uint8_t item, std::int64_t nowMs) const;
  virtual void ClearFailures() {}

 protected:
  virtual std::vector<std::uint8_t> AnswerService(const std::vector<std::uint8_t>& request,
                                                  std::int64_t nowMs) = 0;
  // A request the ECU lets time out, as a faulty one does.
  virtual bool IgnoresRequest(const std::vector<std::uint8_t>&) const { return false; }
  static std::vector<std::uint8_t> Negative(std::uint8_t service, std::uint8_t code) {
    return {0x7F, service, code};
  }
  // 0x5A and the ten characters of the part number.
  std::vector<std::uint8_t> Identification() const;
  // The two key bytes of the StartCommunication reply.
  virtual std::vector<std::uint8_t> KeyBytes() const { return {0xEA, 0x8F}; }

  SimEcuSetup setup_;
};

// The ECU of the setup's family.
std::unique_ptr<SimEcu> MakeSimEcu(const SimEcuSetup& setup);
