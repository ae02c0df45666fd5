/*
 * Takes each report off the link only while its page is shown.
 */
#include "app/placeholder_page.h"

#include "base/session_state.h"
#include "link/module_link.h"

void PlaceholderPage::Tick() {
  if (session_.currentPage == pageCode_) {
    link_.ConsumeReport();
  }
}
