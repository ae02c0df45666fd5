/*
 * Tests how polled live rows map to controls, identifiers and units, which identifiers the poll
 * list holds and in what order, and how the poller steps through that list. The poll list has a
 * fixed order and ends at its first 0, so the helpers turn it into a vector and turn identifiers
 * into ticked rows. Each poller test calls Rebuild before Start and Next, and rebuilds again after
 * a refusal before asking for the next identifier.
 */
#include "ecu/local_id_poller.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// A 0 ends the list, so only the identifiers before it are copied.
std::vector<std::uint16_t> Lids(const LocalIdPollList& list) {
  std::vector<std::uint16_t> lids;
  for (const std::uint16_t lid : list) {
    if (lid == 0) {
      break;
    }
    lids.push_back(lid);
  }
  return lids;
}

PolledTicks TickLids(std::initializer_list<std::uint16_t> lids) {
  PolledTicks ticks{};
  // The row lookup is dereferenced unchecked, so each identifier passed here must have a row.
  for (const std::uint16_t lid : lids) {
    ticks[*PolledLiveRowOfLid(lid)] = true;
  }
  return ticks;
}

TEST(PolledLiveRows, RowsMatchControlsChannelsAndAvailabilityBits) {
  const auto rows = PolledLiveRows();
  // Row 31 has control 1372, which is 1341 + 31.
  for (std::size_t row = 0; row <= 31; ++row) {  // groups 1 and 2, and graph channels 0..30
    EXPECT_EQ(rows[row].controlId, 1341 + row) << row;
  }
  // Group 3 skips 1380 to 1384, and 1387 comes before 1385.
  const std::uint16_t group3[] = {1373, 1374, 1375, 1376, 1377, 1378, 1379,
                                  1387, 1385, 1386, 1388, 1389, 1390, 1391};
  for (std::size_t bit = 0; bit < 14; ++bit) {
    EXPECT_EQ(rows[32 + bit].controlId, group3[bit]) << bit;
  }
  EXPECT_EQ(PolledLiveRowOfLid(102), polled_row::kExhaustValve);
  EXPECT_EQ(PolledLiveRowOfControl(1353), polled_row::kExhaustValve);
  EXPECT_EQ(PolledLiveRowOfLid(98), polled_row::kEmergencyStop);
  EXPECT_FALSE(PolledLiveRowOfLid(0x56));
  EXPECT_EQ(PolledUnitOf(polled_row::kTotalHours, "20001"), PolledUnit::kHours);
  EXPECT_EQ(PolledUnitOf(polled_row::kTotalHours, "20010"), PolledUnit::kSeconds);
  EXPECT_EQ(PolledUnitOf(polled_row::kTotalHours, "20007"), PolledUnit::kHours);
}

TEST(LocalIdPoller, AllTickedPollsEveryIdentifierInTheFixedOrder) {
  PolledTicks all;
  all.fill(true);
  const std::vector<std::uint16_t> expected{9,   12, 8,  5,  4,   6,  7,   10,  11,  107, 91, 94,
                                            102, 95, 97, 22, 23,  24, 25,  14,  15,  16,  17, 18,
                                            19,  20, 21, 2,  106, 98, 30,  31,  33,  34,  68, 71,
                                            73,  75, 77, 79, 81,  83, 140, 141, 152, 158};
  EXPECT_EQ(Lids(BuildLocalIdPollList(all)), expected);
  // A set of the same values with 46 members shows no identifier appears twice.
  EXPECT_EQ(std::set<std::uint16_t>(expected.begin(), expected.end()).size(), 46u);
}

TEST(LocalIdPoller, NothingTickedStillPollsEngineSpeed) {
  // Even with no row ticked, the list still holds engine speed (9).
  EXPECT_EQ(Lids(BuildLocalIdPollList({})), std::vector<std::uint16_t>{9});
  LocalIdPoller poller;
  poller.Rebuild({});
  EXPECT_FALSE(poller.Started());
  EXPECT_EQ(poller.Start(), 9);
  EXPECT_EQ(poller.Next(), 9);
  EXPECT_EQ(poller.Next(), 9);
}

TEST(LocalIdPoller, StepsThroughTheListAndWraps) {
  LocalIdPoller poller;
  // The rows are ticked as 6, 9, 12, but they are polled as 9, 12, 6.
  poller.Rebuild(TickLids({6, 9, 12}));  // ticked out of order; polled in the fixed order
  EXPECT_EQ(poller.Start(), 9);
  EXPECT_EQ(poller.Next(), 12);
  EXPECT_EQ(poller.Next(), 6);
  EXPECT_EQ(poller.Next(), 9);
  EXPECT_EQ(poller.LastRequested(), 9);

  poller.Next();                  // 12 at index 1
  poller.Rebuild(TickLids({9}));  // the list shrank below the position
  // The poller was at index 1 and the list now has one entry, so it goes back to index 0.
  EXPECT_EQ(poller.Next(), 9);    // back to the top
  poller.Restart();
  EXPECT_FALSE(poller.Started());
}

TEST(LocalIdPoller, ARefusedIdentifierIsFollowedByTheOneThatTookItsPlace) {
  PolledTicks ticks = TickLids({9, 102, 95, 97});
  LocalIdPoller poller;
  poller.Rebuild(ticks);
  EXPECT_EQ(poller.Start(), 9);
  EXPECT_EQ(poller.Next(), 102);
  // The ECU refuses 102: its row is unticked, the list rebuilt, and the next request follows.
  ticks[polled_row::kExhaustValve] = false;
  poller.Rebuild(ticks);
  // The list is now 9, 95, 97, and index 1, where 102 was, now holds 95.
  EXPECT_EQ(poller.AfterRefusal(), 95);
  EXPECT_EQ(poller.Next(), 97);
  EXPECT_EQ(poller.Next(), 9);

  // Refused as the last of the list: the next request wraps to the top.
  ticks[*PolledLiveRowOfLid(97)] = false;
  poller.Next();
  poller.Next();  // 97
  poller.Rebuild(ticks);
  // The list is now 9, 95, and the refused 97 was at index 2, past its end, so the poller wraps to
  // 9.
  EXPECT_EQ(poller.AfterRefusal(), 9);
}

}  // namespace
