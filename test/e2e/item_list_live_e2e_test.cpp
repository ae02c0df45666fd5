// The item-list live page end to end: the real session controller, link, inline reader and page
// against the virtual vehicle "itemlist" (ECU 21175-1064, profile "10020") at K-line pace on a
// virtual clock, and the same vehicle under the part numbers of the other two groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/session_state.h"
#include "ecu/ecu_profile.h"
#include "ecu/item_list_live_page.h"
#include "sim/sim_module.h"
#include "support/virtual_rig.h"

namespace {

struct ItemRig : VirtualRig {
  explicit ItemRig(SimScenario scenario) : VirtualRig(std::move(scenario)) {}

  ItemListLivePage& Page() { return *ctx.ItemListLive(); }

  // The page's item lists written since the last call: a "KDS1" whose list starts with the
  // page's head items (the identification list starts with the part number's) and the "KDS2"
  // right after it.
  std::vector<HidReport> TakeLists() {
    std::vector<HidReport> lists;
    bool afterPageList = false;
    for (const HidReport& report : TakeWrites()) {
      const bool pageList = ReportHoldsText(report, "KDS1") && report[5] == 0x40;
      if (pageList || (afterPageList && ReportHoldsText(report, "KDS2"))) {
        lists.push_back(report);
      }
      afterPageList = pageList;
    }
    return lists;
  }
};

SimScenario ItemList(const std::string& partNumber) {
  SimScenario scenario = VirtualRig::BuiltIn("itemlist");
  scenario.ecus.at(0).partNumber = partNumber;
  return scenario;
}

TEST(ItemListLiveE2e, IdentifiesFromItemsSendsTheMasksListsAndDecodesByTheGroup) {
  struct Slot {
    std::size_t slot;
    const char* text;
  };
  struct Case {
    const char* partNumber;
    const char* profileCode;
    const char* mask;
    ItemGroup group;
    std::vector<std::uint8_t> listHead;  // the first items after 0x40, 0x41, 0x42
    std::vector<Slot> slots;
  };
  const Case cases[] = {
      {"21175-1064",
       "10020",
       "1111111011111100111111100000000000000011111110",
       ItemGroup::kA,
       {7, 2, 3, 4, 5, 6, 8, 13, 14, 15, 16, 17, 18, 19, 21, 255, 1},
       {{5, "100.9"},
        {9, "1536"},
        {10, "1536"},
        {13, "50.00"},
        {16, "OFF"},
        {17, "OFF"},
        {18, "0.499"},
        {21, "100.2"},
        {38, "300"},
        {43, "1.000"},
        {8, "OFF"}}},
      {"21175-1065",
       "10040",
       "1111111001100011110000011110000000000000000000",
       ItemGroup::kB,
       {7, 2, 3, 4, 5, 6, 8, 16, 17, 18, 19, 20, 21, 22, 23, 255, 1},
       {{5, "112.8"}, {9, "768"}, {8, "---"}, {13, "---"}}},
      {"21175-3727",
       "10090",
       "1111101101111111110010000000111111111110000111",
       ItemGroup::kCD,
       {7, 2, 3, 4, 5, 8, 9, 14, 15, 16, 17, 18, 19, 21, 24, 25, 26, 27, 255, 1},
       {{9, "1536"}, {13, "33.33"}, {43, "32.14"}, {38, "300"}, {7, "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profileCode);
    ItemRig rig(ItemList(c.partNumber));
    rig.UntilReady();
    rig.Connect(0);
    rig.Ticks(60);
    ASSERT_EQ(rig.session.ecuMode, ecu_mode::kFiItemList);
    ASSERT_EQ(rig.profile.profileCode, c.profileCode);
    EXPECT_EQ(rig.Page().Selection(), c.mask);
    EXPECT_TRUE(rig.Page().Display().rows[0].checked);

    // One pair of lists, byte for byte, and no more while the selection stays.
    const std::vector<HidReport> lists = rig.TakeLists();
    ASSERT_EQ(lists.size(), 2u);
    const std::vector<std::uint8_t> request = BuildItemRequest(c.mask, c.group);
    EXPECT_EQ(lists[0][0], 0);
    EXPECT_TRUE(ReportHoldsText(lists[0], "KDS1"));
    EXPECT_EQ(std::vector<std::uint8_t>(lists[0].begin() + 5, lists[0].begin() + 55),
              std::vector<std::uint8_t>(request.begin(), request.begin() + 50));
    EXPECT_TRUE(ReportHoldsText(lists[1], "KDS2"));
    EXPECT_EQ(std::vector<std::uint8_t>(lists[1].begin() + 5, lists[1].begin() + 55),
              std::vector<std::uint8_t>(request.begin() + 50, request.end()));
    EXPECT_EQ(lists[0][5], 0x40);
    EXPECT_EQ(lists[0][6], 0x41);
    EXPECT_EQ(lists[0][7], 0x42);
    for (std::size_t i = 0; i < c.listHead.size(); ++i) {
      EXPECT_EQ(lists[0][8 + i], c.listHead[i]) << i;
    }

    rig.Ticks(100);
    EXPECT_TRUE(rig.TakeLists().empty());
    for (const Slot& slot : c.slots) {
      EXPECT_EQ(rig.Page().Display().rows[slot.slot].value, slot.text) << slot.slot;
    }
    EXPECT_GT(rig.Page().WatchedCount(), 0);

    // Unticking a box sends exactly one new pair, without the box's items.
    rig.Page().SetChecked(1341, false);
    rig.Ticks(2);
    const std::vector<HidReport> again = rig.TakeLists();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0][8], c.listHead[1]);
  }
}

}  // namespace
