#include "ecu/dlg_dialog1.h"

#include <utility>

#include "ecu/dialog1_decoder.h"
#include "ecu/ecu_identification.h"
#include "ecu/ecu_profile.h"
#include "lang/settings.h"
#include "lang/text_table.h"
#include "link/module_link.h"

namespace {

TextId UnitTextId(Dialog1Unit unit) {
  switch (unit) {
    case Dialog1Unit::kRpm:
      return TX_D1_UNIT_RPM;
    case Dialog1Unit::kSpeed:
      return TX_UNIT_SPEED;
    case Dialog1Unit::kPressure:
      return TX_UNIT_PRESSURE;
    case Dialog1Unit::kTemperature:
      return TX_UNIT_TEMPERATURE;
    case Dialog1Unit::kVolt:
      return TX_D1_UNIT_VOLT;
    case Dialog1Unit::kEstimate:
      return TX_D1_UNIT_EST;
    case Dialog1Unit::kMillisecond:
      return TX_D1_UNIT_MS;
    case Dialog1Unit::kMicrosecond:
      return TX_D1_UNIT_MICROSECONDS;
    case Dialog1Unit::kHours:
      return TX_D1_UNIT_HOURS;
    case Dialog1Unit::kSeconds:
      return TX_D1_UNIT_SECONDS;
    case Dialog1Unit::kDegree:
      return TX_D1_UNIT_DEGREE;
    case Dialog1Unit::kNone:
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

CDlgDialog1::CDlgDialog1(SessionState& session, ModuleLink& link, TextTable& texts,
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
  for (std::size_t row = 0; row < kDialog1RowCount; ++row) {
    display_.rows[row].controlId = Dialog1Rows()[row].controlId;
  }
}

void CDlgDialog1::Tick() {
  // 1. Without a session every box is unticked and disabled once; the buttons wait for the next.
  if (!session_.ecuConnected) {
    if (!disconnectHandled_) {
      HandleDisconnected();
    }
  } else if (disconnectHandled_) {
    disconnectHandled_ = false;
    buttonsEnabled_ = true;
  }
  // 2. Language (and with it the unit labels of the settings).
  if (texts_.IsRefreshPending(TextGroup::LiveData)) {
    Relabel();
  }
  if (!unitsSet_ || unitProfile_ != profile_.profileCode) {
    UpdateUnits();
  }
  // 3. Sessions of the item-list family and of the ABS ECU are not this page's.
  const std::uint16_t mode = session_.ecuMode;
  if (mode == ecu_mode::kFiItemList || mode == ecu_mode::kAbs) {
    Publish();
    return;
  }
  // 4.
  highlights_.Tick();
  // 5. The first profile of a connection selects everything it offers.
  if (profile_.Identified() && !profileSelected_) {
    profileSelected_ = true;
    SelectAll();
  }
  const bool live = session_.listedPage == 0;
  if (live) {
    // 6.
    if (!poller_.Started()) {
      Request(poller_.Start());
    }
    // 7., 8.
    ProcessLiveReply();
  } else {
    // The module polls another page's list, which reprograms slot 23 too: the next visit
    // starts from the top, or the page would wait for a reply to a request the module dropped.
    poller_.Restart();
  }
  // 9.
  if (Replaying()) {
    DecodeReplayReport(link_.InputReport());
  }
  if (live) {
    link_.reportPending = false;
  }
  Publish();
}

void CDlgDialog1::HandleDisconnected() {
  disconnectHandled_ = true;
  ticked_.fill(false);
  enabled_.fill(false);
  buttonsEnabled_ = false;
  profileSelected_ = false;
  RebuildPollList();
  poller_.Restart();
}

void CDlgDialog1::Relabel() {
  texts_.MarkRefreshed(TextGroup::LiveData);
  bool changed = false;
  for (std::size_t row = 0; row < kDialog1RowCount; ++row) {
    Dialog1RowDisplay& shown = display_.rows[row];
    if (Assign(shown.caption, texts_.Text(Dialog1Caption(static_cast<int>(row))))) {
      ++shown.revision;
      changed = true;
    }
    liveValues_[row] = kNoValueText;
  }
  highlights_.Reset();
  changed |= Assign(display_.selectAllText, texts_.Text(TX_D1_SELECT_ALL));
  changed |= Assign(display_.unselectAllText, texts_.Text(TX_D1_UNSELECT_ALL));
  if (changed) {
    ++display_.revision;
  }
  UpdateUnits();
}

void CDlgDialog1::UpdateUnits() {
  unitsSet_ = true;
  unitProfile_ = profile_.profileCode;
  for (std::size_t row = 0; row < kDialog1RowCount; ++row) {
    Dialog1RowDisplay& shown = display_.rows[row];
    if (Assign(shown.unit, texts_.Text(UnitTextId(Dialog1UnitOf(row, unitProfile_))))) {
      ++shown.revision;
      ++display_.revision;
    }
  }
}

void CDlgDialog1::ProcessLiveReply() {
  // Only a report that arrived since the last tick, and only once the controller has stored the
  // request: until then the module still asks for what slot 23 held before, and a refusal names
  // no identifier, so an old one would disable the row just requested.
  if (!link_.reportPending || session_.requestPending) {
    return;
  }
  HidReport report = link_.InputReport();
  switch (ClassifyDialog1Reply(report, poller_.LastRequested())) {
    case Dialog1ReplyKind::kValue: {
      Decode(report);
      RebuildPollList();
      if (const auto row = Dialog1RowOfLid(poller_.LastRequested())) {
        ticked_[*row] = true;
      }
      Request(poller_.Next());
      report[6] = 0;  // taken: never decoded twice
      link_.SetInputReport(report);
      break;
    }
    case Dialog1ReplyKind::kRefused: {
      if (!poller_.Started()) {
        break;
      }
      if (const auto row = Dialog1RowOfLid(poller_.LastRequested())) {
        ticked_[*row] = false;
        enabled_[*row] = false;
      }
      RebuildPollList();
      Request(poller_.AfterRefusal());
      report[5] = 0;
      link_.SetInputReport(report);
      break;
    }
    case Dialog1ReplyKind::kOtherValue:  // an answer to an earlier request: dropped
    case Dialog1ReplyKind::kPending:     // the ECU still works on it: its answer follows
    case Dialog1ReplyKind::kNone:
      break;
  }
}

void CDlgDialog1::DecodeReplayReport(const HidReport& report) {
  if (ClassifyDialog1Reply(report, 0) == Dialog1ReplyKind::kOtherValue) {
    Decode(report);
  }
}

void CDlgDialog1::Decode(const HidReport& report) {
  const UserSettings& units = settings_.settings;
  const auto value = DecodeDialog1Report(profile_.profileCode, profile_.partNumber, report, units);
  if (!value) {
    return;  // the profile has no rule for it: the row keeps its text
  }
  switch (value->word) {
    case Dialog1Word::kOn:
      liveValues_[value->row] = texts_.Text(TX_D1_ON);
      break;
    case Dialog1Word::kOff:
      liveValues_[value->row] = texts_.Text(TX_D1_OFF);
      break;
    case Dialog1Word::kNormal:
      liveValues_[value->row] = texts_.Text(TX_D1_NORMAL);
      break;
    case Dialog1Word::kAbnormal:
      liveValues_[value->row] = texts_.Text(TX_D1_ABNORMAL);
      break;
    case Dialog1Word::kNone:
      liveValues_[value->row] = value->text;
      break;
  }
  graphValues_[value->row] = value->number;
  // Every text that differs from the one before lights up; a row a reset set back to "---" has
  // no new value to show and stays unlit.
  const std::uint8_t period = units.HighlightPeriod();
  for (std::size_t row = 0; row < kDialog1RowCount; ++row) {
    const std::string& text = liveValues_[row];
    highlights_.NoteText(row, text, text == kNoValueText ? 0 : period);
  }
}

void CDlgDialog1::Request(std::uint16_t lid) {
  // The session controller stores the request in slot 23 on its next tick.
  session_.requestLocalId = lid;
  session_.requestPending = true;
}

void CDlgDialog1::SetChecked(int controlId, bool checked) {
  const auto row = Dialog1RowOfControl(static_cast<std::uint16_t>(controlId));
  if (!row || !enabled_[*row]) {
    return;
  }
  ticked_[*row] = checked;
  RebuildPollList();
  Publish();
}

void CDlgDialog1::SelectAll() {
  const ParameterAvailability availability = AvailabilityOf(profile_.profileCode);
  for (std::size_t row = 0; row < kDialog1RowCount; ++row) {
    const bool offered = OffersParameter(availability, Dialog1Rows()[row].controlId);
    enabled_[row] = offered;
    ticked_[row] = offered;
  }
  RebuildPollList();
  poller_.Restart();
  Publish();
}

void CDlgDialog1::UnselectAll() {
  ticked_.fill(false);
  RebuildPollList();
  poller_.Restart();
  Publish();
}

void CDlgDialog1::Publish() {
  const RgbColour highlight = settings_.highlightColor;
  bool changed = Assign(display_.buttonsEnabled, buttonsEnabled_);
  for (std::size_t row = 0; row < kDialog1RowCount; ++row) {
    Dialog1RowDisplay& shown = display_.rows[row];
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
