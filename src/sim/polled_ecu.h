#pragma once

#include "sim/sim_ecu.h"

// An engine ECU of the identifier-polled family: identification, live values and error
// counters by local identifier, current trouble codes, freeze frames, clearing, routines.
class PolledEcu : public SimEcu {
 public:
  explicit PolledEcu(const SimEcuSetup& setup) : SimEcu(setup) {}

  static bool IsCounter(std::uint8_t localId);
  bool Supports(std::uint8_t localId) const;
  // One start or stop that reached the ECU, in order; a stop names no routine (0) when the
  // request named none.
  struct RoutineEvent {
    bool start;
    std::uint8_t routine;
    bool operator==(const RoutineEvent&) const = default;
  };

  // The routine started last and not stopped since, 0 when none runs.
  std::uint8_t RunningRoutine() const { return runningRoutine_; }
  // Every start and stop received, refused starts among them; repeats of the same kept once.
  const std::vector<RoutineEvent>& RoutineLog() const { return routineLog_; }

 protected:
  std::vector<std::uint8_t> AnswerService(const std::vector<std::uint8_t>& request,
                                          std::int64_t nowMs) override;
  bool IgnoresRequest(const std::vector<std::uint8_t>& request) const override;

 private:
  std::vector<std::uint8_t> ReadLocalId(std::uint8_t localId, std::int64_t nowMs) const;
  std::vector<std::uint8_t> ReadCodes() const;
  std::vector<std::uint8_t> ReadFreezeFrame(const std::vector<std::uint8_t>& request) const;
  std::vector<std::uint8_t> Routine(const std::vector<std::uint8_t>& request);

  std::uint8_t runningRoutine_ = 0;
  std::vector<RoutineEvent> routineLog_;
};
