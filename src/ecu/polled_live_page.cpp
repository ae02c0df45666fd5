#include "ecu/polled_live_page.h"

#include <utility>

#include "ecu/ecu_identification.h"
#include "ecu/ecu_profile.h"
#include "ecu/polled_reply_decoder.h"
#include "lang/text_table.h"
#include "link/module_link.h"
#include "settings/settings.h"

namespace {

TextId UnitTextId(PolledUnit unit) {
  switch (unit) {
    case PolledUnit::kRpm:
      return TX_LIVE_UNIT_RPM;
    case PolledUnit::kSpeed:
      return TX_UNIT_SPEED;
    case PolledUnit::kPressure:
      return TX_UNIT_PRESSURE;
    case PolledUnit::kTemperature:
      return TX_UNIT_TEMPERATURE;
    case PolledUnit::kVolt:
      return TX_LIVE_UNIT_VOLT;
    case PolledUnit::kEstimate:
      return TX_LIVE_UNIT_EST;
    case PolledUnit::kMillisecond:
      return TX_LIVE_UNIT_MS;
    case PolledUnit::kMicrosecond:
      return TX_LIVE_UNIT_MICROSECONDS;
    case PolledUnit::kHours:
      return TX_LIVE_UNIT_HOURS;
    case PolledUnit::kSeconds:
      return TX_LIVE_UNIT_SECONDS;
    case PolledUnit::kDegree:
      return TX_LIVE_UNIT_DEGREE;
    case PolledUnit::kNone:
      break;
  }
  return kTextIdCount;  // the store's empty slot
}

// Assigns when the value differs and reports whether it did.
template <typename T>
bool Assign(T& field, const T& value) {
  if (field == value) {
    return false;
  }
  field = value;
  return true;
}

}  // namespace

PolledLivePage::PolledLivePage(SessionState& session, ModuleLink& link, TextTable& texts,
                               const EcuProfile& profile, const PersistedState& settings,
                               LiveValues& liveValues, GraphValues& graphValues,
                               std::function<bool()> isReplaying)
    : session_(session),
      link_(link),
      texts_(texts),
      profile_(profile),
      settings_(settings),
      liveValues_(liveValues),
      graphValues_(graphValues),
      isReplaying_(std::move(isReplaying)) {
  for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
    display_.rows[row].controlId = PolledLiveRows()[row].controlId;
  }
}

void PolledLivePage::Tick() {
  // Without a session every box is unticked and disabled once; the buttons wait for the next.
  if (!session_.ecuConnected) {
    if (!disconnectHandled_) {
      HandleDisconnected();
    }
  } else if (disconnectHandled_) {
    disconnectHandled_ = false;
    buttonsEnabled_ = true;
  }
  // A new language brings the unit labels of the settings with it; a new profile may count the
  // operating hours in seconds.
  if (texts_.IsRefreshPending(TextGroup::LiveData)) {
    Relabel();
  }
  if (unitProfile_ != profile_.profileCode) {
    UpdateUnits();
  }
  // Sessions of the item-list family and of the ABS ECU are not this page's.
  const std::uint16_t mode = session_.ecuMode;
  if (mode == ecu_mode::kFiItemList || mode == ecu_mode::kAbs) {
    Publish();
    return;
  }
  highlights_.Tick();
  // The first profile of a connection selects everything it offers.
  if (profile_.Identified() && !profileSelected_) {
    profileSelected_ = true;
    SelectAll();
  }
  const bool live = session_.listedPage == PollingList::kLive;
  if (live) {
    if (!poller_.Started()) {
      Request(poller_.Start());
    }
    ProcessLiveReply();
  } else {
    // The module polls another page's list, which reprograms slot 23 too: the next visit
    // starts from the top, or the page would wait for a reply to a request the module dropped.
    poller_.Restart();
  }
  // A session file being replayed puts its reports in the input buffer.
  if (Replaying()) {
    DecodeReplayReport(link_.InputReport());
  }
  if (live) {
    link_.ConsumeReport();
  }
  Publish();
}

void PolledLivePage::HandleDisconnected() {
  disconnectHandled_ = true;
  ticked_.fill(false);
  enabled_.fill(false);
  buttonsEnabled_ = false;
  profileSelected_ = false;
  RebuildPollList();
  poller_.Restart();
}

void PolledLivePage::Relabel() {
  texts_.MarkRefreshed(TextGroup::LiveData);
  bool changed = false;
  for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
    PolledLiveRowDisplay& shown = display_.rows[row];
    if (Assign(shown.caption, texts_.Text(PolledCaption(static_cast<int>(row))))) {
      ++shown.revision;
      changed = true;
    }
    liveValues_[row] = kNoValueText;
  }
  highlights_.Reset();
  changed |= Assign(display_.selectAllText, texts_.Text(TX_LIVE_SELECT_ALL));
  changed |= Assign(display_.unselectAllText, texts_.Text(TX_LIVE_UNSELECT_ALL));
  if (changed) {
    ++display_.revision;
  }
  UpdateUnits();
}

void PolledLivePage::UpdateUnits() {
  unitProfile_ = profile_.profileCode;
  for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
    PolledLiveRowDisplay& shown = display_.rows[row];
    if (Assign(shown.unit, texts_.Text(UnitTextId(PolledUnitOf(row, profile_.profileCode))))) {
      ++shown.revision;
      ++display_.revision;
    }
  }
}

void PolledLivePage::ProcessLiveReply() {
  // Only a report that arrived since the last tick, and only once the controller has stored the
  // request: until then the module still asks for what slot 23 held before, and a refusal names
  // no identifier, so an old one would disable the row just requested.
  if (!link_.ReportPending() || session_.requestPending) {
    return;
  }
  HidReport report = link_.InputReport();
  switch (ClassifyPolledReply(report, poller_.LastRequested())) {
    case PolledReplyKind::kValue: {
      Decode(report);
      RebuildPollList();
      if (const auto row = PolledLiveRowOfLid(poller_.LastRequested())) {
        ticked_[*row] = true;
      }
      Request(poller_.Next());
      report[6] = 0;  // taken: never decoded twice
      link_.SetInputReport(report);
      break;
    }
    case PolledReplyKind::kRefused: {
      if (!poller_.Started()) {
        break;
      }
      if (const auto row = PolledLiveRowOfLid(poller_.LastRequested())) {
        ticked_[*row] = false;
        enabled_[*row] = false;
      }
      RebuildPollList();
      Request(poller_.AfterRefusal());
      report[5] = 0;
      link_.SetInputReport(report);
      break;
    }
    case PolledReplyKind::kOtherValue:  // an answer to an earlier request: dropped
    case PolledReplyKind::kPending:     // the ECU still works on it: its answer follows
    case PolledReplyKind::kNone:
      break;
  }
}

void PolledLivePage::DecodeReplayReport(const HidReport& report) {
  if (ClassifyPolledReply(report, 0) == PolledReplyKind::kOtherValue) {
    Decode(report);
  }
}

void PolledLivePage::Decode(const HidReport& report) {
  const UserSettings& units = settings_.settings;
  const auto value = DecodePolledReport(profile_.profileCode, profile_.partNumber, report, units);
  if (!value) {
    return;  // the profile has no rule for it: the row keeps its text
  }
  switch (value->word) {
    case PolledWord::kOn:
      liveValues_[value->row] = texts_.Text(TX_LIVE_ON);
      break;
    case PolledWord::kOff:
      liveValues_[value->row] = texts_.Text(TX_LIVE_OFF);
      break;
    case PolledWord::kNormal:
      liveValues_[value->row] = texts_.Text(TX_LIVE_NORMAL);
      break;
    case PolledWord::kAbnormal:
      liveValues_[value->row] = texts_.Text(TX_LIVE_ABNORMAL);
      break;
    case PolledWord::kNone:
      liveValues_[value->row] = value->text;
      break;
  }
  graphValues_[value->row] = value->number;
  // Every text that differs from the one before lights up; a row a reset set back to "---" has
  // no new value to show and stays unlit.
  const std::uint8_t period = units.HighlightPeriod();
  for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
    const std::string& text = liveValues_[row];
    highlights_.NoteText(row, text, text == kNoValueText ? 0 : period);
  }
}

void PolledLivePage::Request(std::uint16_t lid) {
  // The session controller stores the request in slot 23 on its next tick.
  session_.requestLocalId = lid;
  session_.requestPending = true;
}

void PolledLivePage::SetChecked(int controlId, bool checked) {
  const auto row = PolledLiveRowOfControl(static_cast<std::uint16_t>(controlId));
  if (!row || !enabled_[*row]) {
    return;
  }
  ticked_[*row] = checked;
  RebuildPollList();
  Publish();
}

void PolledLivePage::SelectAll() {
  const ParameterAvailability availability = AvailabilityOf(profile_.profileCode);
  for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
    const bool offered = OffersParameter(availability, PolledLiveRows()[row].controlId);
    enabled_[row] = offered;
    ticked_[row] = offered;
  }
  RebuildPollList();
  poller_.Restart();
  Publish();
}

void PolledLivePage::UnselectAll() {
  ticked_.fill(false);
  RebuildPollList();
  poller_.Restart();
  Publish();
}

void PolledLivePage::Publish() {
  const RgbColour highlight = settings_.highlightColor;
  bool changed = Assign(display_.buttonsEnabled, buttonsEnabled_);
  for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
    PolledLiveRowDisplay& shown = display_.rows[row];
    const bool ticked = ticked_[row];
    bool rowChanged = Assign(shown.value, liveValues_[row]);
    rowChanged |= Assign(shown.enabled, enabled_[row]);
    rowChanged |= Assign(shown.checked, ticked);
    rowChanged |= Assign(shown.valueColour, highlights_.ValueColour(row, ticked, highlight));
    rowChanged |= Assign(shown.unitColour, HighlightTracker::UnitColour(ticked));
    if (rowChanged) {
      ++shown.revision;
      changed = true;
    }
  }
  if (changed) {
    ++display_.revision;
  }
}
