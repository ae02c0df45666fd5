#pragma once

#include <cstdint>

#include "base/scheduler.h"
#include "base/session_state.h"
#include "ecu/page.h"

class ModuleLink;
struct EcuProfile;

// The item-list family's live page. For now it runs the part of its cycle that identifies the
// ECU: while the profile is unknown it assembles the part number from the items the module
// reports and hands a part number that is not of this family to the other table.
class ItemListLivePage : public Page {
 public:
  ItemListLivePage(SessionState& session, ModuleLink& link, EcuProfile& profile)
      : session_(session), link_(link), profile_(profile) {}

  std::uint16_t PageCode() const override { return page::kItemListLive; }
  int TimerId() const override { return timer_id::kItemListLive; }
  void Tick() override;

 private:
  SessionState& session_;
  ModuleLink& link_;
  EcuProfile& profile_;
};
