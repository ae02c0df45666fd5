/*
 * Builds and wires one program's state: the scheduler wrapper, link, controller and seven page
 * slots. Every page slot first gets a placeholder, then the real pages take their codes' slots,
 * with raw pointers kept for their views. Page timers all run through the observed scheduler at 10
 * ms. SetPage, StartPageTimers and StopPageTimers share pagesRunning_ to decide whether a swapped
 * page's timer must be stopped and restarted. The destructor stops timers before the reader.
 */
#include "app/app_context.h"

#include <utility>

#include "app/placeholder_page.h"
#include "base/clock.h"
#include "base/scheduler.h"
#include "base/virtual_clock.h"
#include "ecu/abs_page.h"
#include "ecu/active_test_page.h"
#include "ecu/error_counter_page.h"
#include "ecu/freeze_frame_page.h"
#include "ecu/item_list_codes_page.h"
#include "ecu/item_list_live_page.h"
#include "ecu/polled_live_page.h"

namespace {

// Indexed by page code in the constructor's loop, so entry N is the timer id of the placeholder
// for code N.
constexpr std::array<int, AppContext::kPageCount> kPageTimers{
    timer_id::kPolledLive,    timer_id::kAbs,         timer_id::kFreezeFrames,
    timer_id::kErrorCounters, timer_id::kActiveTests, timer_id::kItemListLive,
    timer_id::kItemListCodes,
};

}  // namespace

// observed_ is declared first and so built first; scheduler and controller are bound to it, so the
// controller's timers and the pages' timers pass through the observing wrapper.
AppContext::AppContext(const AppEnvironment& environment)
    : observed_(environment.scheduler),
      clock(environment.clock),
      scheduler(observed_),
      ui(environment.ui),
      store(environment.store),
      logger(environment.logger),
      workFolder(environment.workFolder),
      dataFolder(environment.dataFolder),
      link(environment.hid, environment.ui, session, environment.clock, environment.logger),
      controller(session, link, observed_, environment.clock, environment.ui, texts, profile,
                 window),
      hooks(controller.Hooks()) {
  link.SetTempRecordingPath(workFolder / kTempRecordingName);
  // A new session shows nothing of the last ECU's: its counts are not this one's.
  hooks.resetLiveTexts = [this] {
    liveValues.Reset();
    counterTexts.Reset();
  };
  // Filling every slot means PageAt and the timer loops never meet an empty pointer, even for a
  // code no real page replaces.
  for (std::uint16_t code = 0; code < kPageCount; ++code) {
    pages_[code] = std::make_unique<PlaceholderPage>(code, kPageTimers[code], session, link);
  }
  // The lambda checks that the hook is set before calling it, since hooks may be filled in or
  // cleared at any time; an unset hook counts as not replaying.
  auto polledLive = std::make_unique<PolledLivePage>(
      session, link, texts, profile, persisted, liveValues, graphValues,
      [this] { return hooks.isReplaying && hooks.isReplaying(); });
  // Kept for the view accessor; the unique_ptr in pages_ owns the page, and SetPage nulls this
  // pointer when that slot is replaced.
  polledLive_ = polledLive.get();
  pages_[page::kPolledLive] = std::move(polledLive);
  auto errorCounters = std::make_unique<ErrorCounterPage>(
      session, link, texts, counterTexts,
      [this] { return hooks.isReplaying && hooks.isReplaying(); });
  errorCounters_ = errorCounters.get();
  pages_[page::kErrorCounters] = std::move(errorCounters);
  auto freezeFrames = std::make_unique<FreezeFramePage>(
      session, link, texts, profile, [this] { return hooks.isReplaying && hooks.isReplaying(); });
  freezeFrames_ = freezeFrames.get();
  pages_[page::kFreezeFrames] = std::move(freezeFrames);
  auto itemListLive = std::make_unique<ItemListLivePage>(
      session, link, texts, profile, persisted, liveValues, graphValues,
      [this] { return hooks.isReplaying && hooks.isReplaying(); });
  itemListLive_ = itemListLive.get();
  pages_[page::kItemListLive] = std::move(itemListLive);
  auto itemListCodes = std::make_unique<ItemListCodesPage>(
      session, link, texts, profile, [this] { return hooks.isReplaying && hooks.isReplaying(); });
  itemListCodes_ = itemListCodes.get();
  pages_[page::kItemListCodes] = std::move(itemListCodes);
  auto abs = std::make_unique<AbsPage>(session, link, texts);
  abs_ = abs.get();
  pages_[page::kAbs] = std::move(abs);
  auto activeTests = std::make_unique<ActiveTestPage>(session, link, texts, clock, scheduler, ui);
  activeTests_ = activeTests.get();
  pages_[page::kActiveTests] = std::move(activeTests);
}

AppContext::~AppContext() {
  // The hook captures this, so it is removed before the context ends; then page timers and the
  // main timer stop before the reader does.
  if (inlineReaderClock_ != nullptr) {
    inlineReaderClock_->SetAfterEventHook(nullptr);
  }
  StopPageTimers();
  controller.StopTimer();
  link.StopReader();
}

void AppContext::SetPage(std::unique_ptr<Page> page) {
  const std::uint16_t code = page->PageCode();
  // A code outside 0..6 is ignored, and the given page is destroyed with the argument.
  if (code >= kPageCount) {
    return;
  }
  // The old page's timer callback holds a reference to that page, so it stops before the page is
  // destroyed by the move below.
  if (pagesRunning_) {
    scheduler.StopTimer(pages_[code]->TimerId());
  }
  if (code == page::kPolledLive) {
    polledLive_ = nullptr;
  }
  if (code == page::kErrorCounters) {
    errorCounters_ = nullptr;
  }
  if (code == page::kFreezeFrames) {
    freezeFrames_ = nullptr;
  }
  if (code == page::kItemListLive) {
    itemListLive_ = nullptr;
  }
  if (code == page::kItemListCodes) {
    itemListCodes_ = nullptr;
  }
  if (code == page::kAbs) {
    abs_ = nullptr;
  }
  if (code == page::kActiveTests) {
    activeTests_ = nullptr;
  }
  pages_[code] = std::move(page);
  // Only while timers run; otherwise StartPageTimers starts it later.
  if (pagesRunning_) {
    StartPageTimer(*pages_[code]);
  }
}

void AppContext::StartPageTimers() {
  // Set so that SetPage knows a replaced page's timer must be restarted.
  pagesRunning_ = true;
  for (auto& page : pages_) {
    StartPageTimer(*page);
  }
}

void AppContext::StopPageTimers() {
  pagesRunning_ = false;
  for (auto& page : pages_) {
    scheduler.StopTimer(page->TimerId());
  }
}

void AppContext::RunReaderInline(VirtualClock& virtualClock) {
  link.UseInlineReader();
  // Remembered so the destructor can take the hook off this clock.
  inlineReaderClock_ = &virtualClock;
  virtualClock.SetAfterEventHook([this] { link.PumpReader(); });
}

void AppContext::StartWithoutMainWindow(LanguageId language) {
  // Texts are applied before the main window is relabelled, and timers start only after both.
  texts.ApplyLanguage(language, persisted.settings);
  controller.RelabelMainWindow();
  StartPageTimers();
  controller.StartTimer();
}

void AppContext::StartPageTimer(Page& page) {
  // Captures the page by reference, so the timer must stop before that page is replaced or
  // destroyed.
  scheduler.StartTimer(page.TimerId(), kPageTimerMs, [&page] { page.Tick(); });
}
