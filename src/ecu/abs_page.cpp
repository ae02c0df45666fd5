#include "ecu/abs_page.h"

#include "lang/text_table.h"
#include "link/module_link.h"

namespace {

constexpr std::uint8_t kCodesByStatusReply = 0x58;  // readDiagnosticTroubleCodesByStatus
constexpr std::size_t kLastDataByte = 64;           // the message spans bytes 5..L+4
constexpr std::size_t kFirstCode = 7;
constexpr std::size_t kBytesPerCode = 3;  // high byte, low byte, status

}  // namespace

AbsPage::AbsPage(SessionState& session, ModuleLink& link, TextTable& texts)
    : session_(session), link_(link), texts_(texts) {}

void AbsPage::Tick() {
  if (texts_.IsRefreshPending(TextGroup::Abs)) {
    Relabel();
  }
  if (session_.ecuMode != ecu_mode::kAbs || session_.currentPage != page::kAbs) {
    return;
  }
  const HidReport report = link_.InputReport();
  if (report[5] == kCodesByStatusReply) {
    Decode(report);
  }
  link_.ConsumeReport();
}

void AbsPage::Relabel() {
  texts_.MarkRefreshed(TextGroup::Abs);
  display_.currentCaption = texts_.Text(TX_ABS_CURRENT_ERRORS);
  display_.storedCaption = texts_.Text(TX_ABS_STORED_ERRORS);
  display_.columns = ParseColumnLayout(texts_.Text(TX_ABS_COLUMNS));
  display_.currentErrors.clear();
  display_.storedErrors.clear();
  // The descriptions are the new language's only once the next reply is decoded: take it even
  // when it is the one already shown.
  lastReply_.clear();
  ++display_.revision;
}

void AbsPage::Decode(const HidReport& report) {
  const std::size_t length = report[4];
  if (length < 2 || length + 4 > kLastDataByte) {
    return;  // no count byte, or more than a report holds
  }
  // The whole message counts: a change in the last code must show as well as one in the first.
  const std::vector<std::uint8_t> reply(report.begin(), report.begin() + length + 5);
  if (reply == lastReply_) {
    return;
  }
  lastReply_ = reply;
  display_.currentErrors.clear();
  display_.storedErrors.clear();
  const std::size_t count = (length - 2) / kBytesPerCode;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = kFirstCode + kBytesPerCode * k;
    const ShownTroubleCode shown = ShowAbsTroubleCode(texts_, report[at], report[at + 1]);
    if (report[at + 2] & kAbsCurrentStatus) {
      display_.currentErrors.push_back(shown);
    } else {
      display_.storedErrors.push_back(shown);
    }
  }
  ++display_.revision;
}
