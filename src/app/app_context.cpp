#include "app/app_context.h"

#include <utility>

#include "app/placeholder_page.h"
#include "base/clock.h"
#include "base/scheduler.h"
#include "ecu/dlg_dialog1.h"
#include "ecu/dlg_kds1.h"

namespace {

constexpr std::array<int, AppContext::kPageCount> kPageTimers{
    timer_id::kDialog1, timer_id::kAbs,  timer_id::kDialog6, timer_id::kErrorTimes,
    timer_id::kActive,  timer_id::kKds1, timer_id::kKds1Dtc,
};

// The controller's call-outs, each looked up in `hooks` when it is called, so that they can be
// filled in after the controller exists.
SessionHooks Forwarders(SessionHooks& hooks) {
  SessionHooks f;
  f.openPendingFile = [&hooks] {
    if (hooks.openPendingFile) {
      hooks.openPendingFile();
    }
  };
  f.runSettings = [&hooks] {
    if (hooks.runSettings) {
      hooks.runSettings();
    }
  };
  f.runUpdateCheck = [&hooks] {
    if (hooks.runUpdateCheck) {
      hooks.runUpdateCheck();
    }
  };
  f.runFirmwareUpdate = [&hooks] {
    if (hooks.runFirmwareUpdate) {
      hooks.runFirmwareUpdate();
    }
  };
  f.isReplaying = [&hooks] { return hooks.isReplaying && hooks.isReplaying(); };
  f.replayTick = [&hooks] {
    if (hooks.replayTick) {
      hooks.replayTick();
    }
  };
  f.replayTime = [&hooks] { return hooks.replayTime ? hooks.replayTime() : std::string(); };
  f.resetLiveTexts = [&hooks] {
    if (hooks.resetLiveTexts) {
      hooks.resetLiveTexts();
    }
  };
  f.reapplyCommonTexts = [&hooks] {
    if (hooks.reapplyCommonTexts) {
      hooks.reapplyCommonTexts();
    }
  };
  f.closeTempRecording = [&hooks] {
    if (hooks.closeTempRecording) {
      hooks.closeTempRecording();
    }
  };
  f.localTime = [&hooks](int& hour, int& minute, int& second) {
    (hooks.localTime ? hooks.localTime : LocalTimeOfDay)(hour, minute, second);
  };
  return f;
}

}  // namespace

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
                 window, Forwarders(hooks)) {
  link.SetTempRecordingPath(workFolder / kTempRecordingName);
  hooks.resetLiveTexts = [this] { liveValues.Reset(); };
  for (std::uint16_t code = 0; code < kPageCount; ++code) {
    pages_[code] = std::make_unique<PlaceholderPage>(code, kPageTimers[code], session, link);
  }
  auto dialog1 = std::make_unique<CDlgDialog1>(
      session, link, texts, profile, persisted, liveValues, graphValues,
      [this] { return hooks.isReplaying && hooks.isReplaying(); });
  dialog1_ = dialog1.get();
  pages_[page::kDialog1] = std::move(dialog1);
  pages_[page::kKds1] = std::make_unique<CDlgKDS1>(session, link, profile);
}

AppContext::~AppContext() {
  StopPageTimers();
  controller.StopTimer();
  link.StopReader();
}

void AppContext::SetPage(std::unique_ptr<Page> page) {
  const std::uint16_t code = page->PageCode();
  if (code >= kPageCount) {
    return;
  }
  if (pagesRunning_) {
    scheduler.StopTimer(pages_[code]->TimerId());
  }
  if (code == page::kDialog1) {
    dialog1_ = nullptr;
  }
  pages_[code] = std::move(page);
  if (pagesRunning_) {
    StartPageTimer(*pages_[code]);
  }
}

void AppContext::StartPageTimers() {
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

void AppContext::StartPageTimer(Page& page) {
  scheduler.StartTimer(page.TimerId(), kPageTimerMs, [&page] { page.Tick(); });
}
