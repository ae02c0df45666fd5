#include "app/dlg_dialog9.h"

#include "base/scheduler.h"
#include "base/ui_port.h"
#include "lang/language_tables.h"
#include "lang/text_table.h"

CDlgDialog9::CDlgDialog9(TextTable& texts, Scheduler& scheduler, UiPort& ui)
    : texts_(texts), scheduler_(scheduler), ui_(ui) {
  Relabel();
  scheduler_.StartTimer(kTimerId, kTimerMs, [this] { Tick(); });
}

CDlgDialog9::~CDlgDialog9() {
  scheduler_.StopTimer(kTimerId);
}

void CDlgDialog9::Tick() {
  if (texts_.IsRefreshPending(TextGroup::About)) {
    Relabel();
  }
}

void CDlgDialog9::Relabel() {
  texts_.MarkRefreshed(TextGroup::About);
  state_.caption = texts_.Text(TX_ABOUT_CAPTION);
  state_.notice = texts_.Text(TX_ABOUT_NOTICE);
  state_.title = texts_.Text(TX_TITLE_PLAIN);
  state_.web = texts_.Text(TX_ABOUT_WEB);
  state_.text = texts_.Text(TX_ABOUT_TEXT);
  state_.closeText = texts_.Text(TX_CLOSE);
}

void CDlgDialog9::OpenWeb() {
  ui_.OpenWithDesktop(kMakerWebAddress);
}

void CDlgDialog9::Close() {
  done_ = true;
  scheduler_.StopTimer(kTimerId);
}
