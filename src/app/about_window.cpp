/*
 * Keeps the About window's texts and closing state: the constructor labels once and starts a 50 ms
 * timer whose Tick relabels only when the About text group is flagged for refresh; Close and the
 * destructor both stop that timer.
 */
#include "app/about_window.h"

#include "base/scheduler.h"
#include "base/ui_port.h"
#include "lang/language_tables.h"
#include "lang/text_table.h"

AboutWindow::AboutWindow(TextTable& texts, Scheduler& scheduler, UiPort& ui)
    : texts_(texts), scheduler_(scheduler), ui_(ui) {
  Relabel();
  scheduler_.StartTimer(kTimerId, kTimerMs, [this] { Tick(); });
}

AboutWindow::~AboutWindow() {
  scheduler_.StopTimer(kTimerId);
}

void AboutWindow::Tick() {
  if (texts_.IsRefreshPending(TextGroup::About)) {
    Relabel();
  }
}

void AboutWindow::Relabel() {
  // Marked before the texts are read, so later ticks skip relabelling until the group is flagged
  // again.
  texts_.MarkRefreshed(TextGroup::About);
  state_.caption = texts_.Text(TX_ABOUT_CAPTION);
  state_.notice = texts_.Text(TX_ABOUT_NOTICE);
  state_.title = texts_.Text(TX_TITLE_PLAIN);
  state_.web = texts_.Text(TX_ABOUT_WEB);
  state_.text = texts_.Text(TX_ABOUT_TEXT);
  state_.closeText = texts_.Text(TX_CLOSE);
}

void AboutWindow::OpenWeb() {
  ui_.OpenWithDesktop(kMakerWebAddress);
}

void AboutWindow::Close() {
  done_ = true;
  scheduler_.StopTimer(kTimerId);
}
