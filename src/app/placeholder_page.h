#pragma once

#include <cstdint>

#include "ecu/page.h"

class ModuleLink;
struct SessionState;

// Stands in for a page whose logic is not built yet: while it is the shown page it takes each
// published report off the link, as a page does, so that the next one can arrive.
class PlaceholderPage : public Page {
 public:
  PlaceholderPage(std::uint16_t pageCode, int timerId, SessionState& session, ModuleLink& link)
      : pageCode_(pageCode), timerId_(timerId), session_(session), link_(link) {}

  std::uint16_t PageCode() const override { return pageCode_; }
  int TimerId() const override { return timerId_; }
  void Tick() override;

 private:
  std::uint16_t pageCode_;
  int timerId_;
  SessionState& session_;
  ModuleLink& link_;
};
