#include "ecu/error_counter_page.h"

#include <utility>

#include "ecu/polled_reply_decoder.h"
#include "lang/text_table.h"
#include "link/module_link.h"

namespace {

constexpr std::size_t kLengthByte = 4;
constexpr std::size_t kCountByte = 7;
constexpr std::uint8_t kCountReplyLength = 3;  // 0x61, the identifier, the count

// Poll order; the labels follow it one for one.
constexpr std::array<std::uint8_t, kErrorCounterCount> kCounterLids = {
    39,  40,  41,  42,  43,  44,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,
    57,  58,  59,  60,  61,  62,  63,  65,  66,  67,  92,  93,  99,  100, 101, 103, 104,
    105, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    138, 139, 142, 143, 147, 148, 149, 150, 151, 155, 157, 161, 163, 164, 166, 185};

static_assert(TX_ET_THROTTLE_SENSOR + kErrorCounterCount - 1 == TX_ET_ISC_STEPPER_MOTOR,
              "one label per counter, in poll order");

constexpr std::array<ErrorCounterRow, kErrorCounterCount> MakeRows() {
  std::array<ErrorCounterRow, kErrorCounterCount> rows{};
  for (std::size_t row = 0; row < kErrorCounterCount; ++row) {
    rows[row] = {kCounterLids[row],
                 static_cast<TextId>(TX_ET_THROTTLE_SENSOR + static_cast<int>(row))};
  }
  return rows;
}

constexpr std::array<ErrorCounterRow, kErrorCounterCount> kRows = MakeRows();

// Assigns when the value differs and reports whether it did.
bool Assign(std::string& field, const std::string& value) {
  if (field == value) {
    return false;
  }
  field = value;
  return true;
}

// A counter reply carries its count; a shorter one would have the checksum read as the count.
bool CarriesCount(const HidReport& report) {
  return report[kLengthByte] >= kCountReplyLength;
}

}  // namespace

const std::array<ErrorCounterRow, kErrorCounterCount>& ErrorCounterRows() {
  return kRows;
}

std::optional<std::size_t> ErrorCounterRowOfLid(std::uint16_t lid) {
  for (std::size_t row = 0; row < kErrorCounterCount; ++row) {
    if (kRows[row].lid == lid) {
      return row;
    }
  }
  return std::nullopt;
}

ErrorCounterPage::ErrorCounterPage(SessionState& session, ModuleLink& link, TextTable& texts,
                                   CounterTexts& counters, std::function<bool()> isReplaying)
    : session_(session),
      link_(link),
      texts_(texts),
      counters_(counters),
      isReplaying_(std::move(isReplaying)) {
  for (std::size_t row = 0; row < kErrorCounterCount; ++row) {
    display_.rows[row].lid = kRows[row].lid;
  }
}

void ErrorCounterPage::Tick() {
  // Sessions of the item-list family and of the ABS ECU are not this page's.
  const std::uint16_t mode = session_.ecuMode;
  if (mode == ecu_mode::kFiItemList || mode == ecu_mode::kAbs) {
    return;
  }
  if (texts_.IsRefreshPending(TextGroup::ErrorCounters)) {
    Relabel();
  }
  const bool listed = session_.listedPage == PollingList::kErrorCounters;
  if (listed) {
    if (lastRequested_ == 0) {
      // The list just went out, and with it the controller asked for the top counter.
      Follow(0);
    }
    ProcessReply();
  } else {
    // Another list reprograms slot 23 too: each visit starts from the top again.
    lastRequested_ = 0;
  }
  if (Replaying()) {
    DecodeReplayReport(link_.InputReport());
  }
  if (listed) {
    link_.ConsumeReport();
  }
  Publish();
}

void ErrorCounterPage::Relabel() {
  texts_.MarkRefreshed(TextGroup::ErrorCounters);
  const std::string& unit = texts_.Text(TX_ET_UNIT);
  bool changed = false;
  for (std::size_t row = 0; row < kErrorCounterCount; ++row) {
    ErrorCounterRowDisplay& shown = display_.rows[row];
    bool rowChanged = Assign(shown.caption, texts_.Text(kRows[row].label));
    rowChanged |= Assign(shown.unit, unit);
    if (rowChanged) {
      ++shown.revision;
      changed = true;
    }
  }
  if (changed) {
    ++display_.revision;
  }
}

void ErrorCounterPage::ProcessReply() {
  // Until the controller stored the request the module still asks for the one before.
  if (session_.requestPending) {
    return;
  }
  if (!link_.ReportPending()) {
    // A counter the ECU never answers must not hold up the ones after it.
    if (++waitedTicks_ >= kUnansweredTicks) {
      RequestNext();
    }
    return;
  }
  HidReport report = link_.InputReport();
  switch (ClassifyPolledReply(report, lastRequested_)) {
    case PolledReplyKind::kValue:
      if (CarriesCount(report)) {
        Store(index_, report);
      }
      report[6] = 0;  // taken: never shown twice
      link_.SetInputReport(report);
      RequestNext();
      return;
    case PolledReplyKind::kRefused:
      // A refusal names no identifier, and the first one after the store may still answer the
      // request before it (one exchange can be on the line): the second is surely this
      // identifier's. It keeps its text and is asked again on the next pass.
      report[5] = 0;
      link_.SetInputReport(report);
      if (++refusals_ >= 2) {
        RequestNext();
        return;
      }
      break;
    case PolledReplyKind::kOtherValue:  // an answer to an earlier request: dropped
    case PolledReplyKind::kPending:     // the ECU still works on it: its answer follows
    case PolledReplyKind::kNone:
      break;
  }
  if (++waitedTicks_ >= kUnansweredTicks) {
    RequestNext();
  }
}

void ErrorCounterPage::DecodeReplayReport(const HidReport& report) {
  if (ClassifyPolledReply(report, 0) != PolledReplyKind::kOtherValue || !CarriesCount(report)) {
    return;
  }
  if (const auto row = ErrorCounterRowOfLid(PolledReplyLid(report))) {
    Store(*row, report);
  }
}

void ErrorCounterPage::Store(std::size_t row, const HidReport& report) {
  counters_[row] = std::to_string(report[kCountByte]);
}

void ErrorCounterPage::Follow(std::size_t index) {
  index_ = index;
  lastRequested_ = kRows[index].lid;
  refusals_ = 0;
  waitedTicks_ = 0;
}

void ErrorCounterPage::Request(std::size_t index) {
  Follow(index);
  // The session controller stores the request in slot 23 on its next tick.
  session_.requestLocalId = lastRequested_;
  session_.requestPending = true;
}

void ErrorCounterPage::Publish() {
  bool changed = false;
  for (std::size_t row = 0; row < kErrorCounterCount; ++row) {
    ErrorCounterRowDisplay& shown = display_.rows[row];
    if (Assign(shown.value, counters_[row])) {
      ++shown.revision;
      changed = true;
    }
  }
  if (changed) {
    ++display_.revision;
  }
}
