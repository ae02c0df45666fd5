#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ecu/polled_live_rows.h"

constexpr std::size_t kLocalIdPollListSize = 100;
// Local identifiers in poll order, 0 after the last one.
using LocalIdPollList = std::array<std::uint16_t, kLocalIdPollListSize>;
// Ticked state of the 46 rows, in row order.
using PolledTicks = std::array<bool, kPolledLiveRowCount>;

// The identifiers of the ticked rows in the fixed poll order; LID 9 alone when nothing is ticked.
LocalIdPollList BuildLocalIdPollList(const PolledTicks& ticked);

// The poll step: the next index, back to 0 where the list ends.
std::size_t NextLocalIdPollIndex(const LocalIdPollList& list, std::size_t index);

// Which identifier the identifier-polled live page asks for next: the poll list, the position in
// it and the identifier last requested. Every call that returns an identifier is a request the
// page sends (slot 23).
class LocalIdPoller {
 public:
  // Where the first request starts from, so that the first step wraps to the top.
  static constexpr std::size_t kFirstIndex = 90;

  // After a processed reply and after any change of the ticked rows; the position stays.
  void Rebuild(const PolledTicks& ticked) { list_ = BuildLocalIdPollList(ticked); }

  // False until the first request, and again after Restart.
  bool Started() const { return lastRequested_ != 0; }
  // The first request: the top of the list.
  std::uint16_t Start();
  // After the reply for LastRequested(): the next identifier of the list.
  std::uint16_t Next();
  // After a refusal of LastRequested() (its row unticked and the list rebuilt by then): one step
  // back, then the next step, which names the identifier that took the refused one's place.
  std::uint16_t AfterRefusal();
  // "Select All" / "Unselect All": the next request starts from the top again.
  void Restart() { lastRequested_ = 0; }

  std::uint16_t LastRequested() const { return lastRequested_; }
  std::size_t Index() const { return index_; }
  const LocalIdPollList& List() const { return list_; }

 private:
  LocalIdPollList list_ = BuildLocalIdPollList({});
  std::size_t index_ = 0;
  std::uint16_t lastRequested_ = 0;
};
