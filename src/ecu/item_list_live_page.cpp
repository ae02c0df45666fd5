#include "ecu/item_list_live_page.h"

#include "ecu/ecu_identification.h"
#include "ecu/ecu_profile.h"
#include "link/module_link.h"

void ItemListLivePage::Tick() {
  if (session_.ecuMode != ecu_mode::kFiItemList) {
    profile_.ResetItemPartNumber();
    return;
  }
  if (session_.listedPage != PollingList::kItemListLive || session_.currentPage != page::kItemListLive) {
    return;
  }
  if (profile_.profileCode.empty()) {
    HidReport report = link_.InputReport();
    if (AssembleItemListPartNumber(profile_, report) == ItemListProgress::HandedOver) {
      // The controller's next tick takes this as an identification reply.
      link_.SetInputReport(report);
      session_.listedPage = PollingList::kLive;
      return;
    }
  }
  link_.ConsumeReport();
}
