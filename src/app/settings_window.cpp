/*
 * Edits working copies of the user settings, the language value and the highlight colour taken
 * from a PersistedState, and keeps the displayed state in step with them. The constructor fills
 * the language list, labels everything and starts a repeating timer whose Tick relabels when the
 * Settings text group is pending. Each Select method checks the position against its list before
 * writing a setting byte, so shown positions and bytes agree. SetPeriodText ties the period to the
 * colour: period 0 forces the off colour and locks the list, and a later nonzero period unlocks it
 * at the on position.
 */
#include "app/settings_window.h"

#include <algorithm>
#include <cctype>

#include "base/scheduler.h"
#include "lang/text_table.h"
#include "settings/highlight_colors.h"

namespace {

// A stored byte past the list's end gives -1, shown as no selection: byte 4 against the two speed
// items gives -1.
int PositionOf(std::uint8_t value, std::size_t count) {
  return value < count ? static_cast<int>(value) : -1;
}

}  // namespace

SettingsWindow::SettingsWindow(TextTable& texts, Scheduler& scheduler,
                               const PersistedState& current)
    : texts_(texts),
      scheduler_(scheduler),
      settings_(current.settings),
      language_(current.language),
      colour_(current.highlightColor) {
  for (std::string_view name : LanguageListItems()) {
    state_.languageItems.emplace_back(name);
  }
  // Relabel also sets every selected position from settings_ and language_, so it needs them
  // already copied, which the member initialisers do.
  Relabel();
  // A window that opens with highlighting off starts with its colour list disabled.
  state_.colourEnabled = settings_.HighlightPeriod() != 0;
  // The lambda captures this; the destructor stops this timer id before the object goes away.
  scheduler_.StartTimer(kTimerId, kTimerMs, [this] { Tick(); });
}

SettingsWindow::~SettingsWindow() {
  scheduler_.StopTimer(kTimerId);
}

void SettingsWindow::Tick() {
  if (texts_.IsRefreshPending(TextGroup::Settings)) {
    Relabel();
  }
}

void SettingsWindow::Relabel() {
  // Clearing the mark keeps Tick from relabelling on every 10 ms tick.
  texts_.MarkRefreshed(TextGroup::Settings);
  auto text = [this](TextId id) { return texts_.Text(id); };
  state_.caption = text(TX_SET_CAPTION);
  state_.speedLabel = text(TX_SET_SPEED);
  state_.temperatureLabel = text(TX_SET_TEMPERATURE);
  state_.pressureLabel = text(TX_SET_PRESSURE);
  state_.airflowLabel = text(TX_SET_AIRFLOW);
  state_.languageLabel = text(TX_SET_LANGUAGE);
  state_.periodLabel = text(TX_SET_HIGHLIGHT_PERIOD);
  state_.okText = text(TX_SET_OK);
  state_.cancelText = text(TX_SET_CANCEL);
  // The unit lists follow the language: refilled, then the current choice selected again.
  state_.speedItems = {text(TX_SET_KMH), text(TX_SET_MPH)};
  state_.temperatureItems = {text(TX_SET_CELSIUS), text(TX_SET_FAHRENHEIT)};
  state_.pressureItems = {text(TX_SET_KPA), text(TX_SET_MMHG), text(TX_SET_INHG),
                          text(TX_SET_PSIG)};
  state_.airflowItems = {text(TX_SET_GRAMS_PER_SECOND), text(TX_SET_POUNDS_PER_MINUTE)};
  // The item lists were just rebuilt, so positions are recomputed from the stored bytes.
  state_.speed = PositionOf(settings_.SpeedUnit(), state_.speedItems.size());
  state_.temperature = PositionOf(settings_.TemperatureUnit(), state_.temperatureItems.size());
  state_.pressure = PositionOf(settings_.PressureUnit(), state_.pressureItems.size());
  state_.airflow = PositionOf(settings_.AirflowUnit(), state_.airflowItems.size());
  const auto language = LanguageFromValue(language_);
  // A language value LanguageFromValue does not recognise leaves the list without a selection.
  state_.language = language ? ListPositionOf(*language) : -1;
  state_.periodText = std::to_string(settings_.HighlightPeriod());
  state_.colour = PositionOf(settings_.HighlightPosition(), kHighlightColors.size());
}

// byte indexes settings_.bytes; the unit selectors pass 0 to 3 for speed, temperature, pressure,
// airflow. A rejected position changes neither the byte nor the shown position.
void SettingsWindow::SelectUnit(std::size_t byte, int position,
                                const std::vector<std::string>& items, int& shown) {
  if (position < 0 || position >= static_cast<int>(items.size())) {
    return;
  }
  settings_.bytes[byte] = static_cast<std::uint8_t>(position);
  shown = position;
}

void SettingsWindow::SelectSpeed(int position) {
  SelectUnit(0, position, state_.speedItems, state_.speed);
}

void SettingsWindow::SelectTemperature(int position) {
  SelectUnit(1, position, state_.temperatureItems, state_.temperature);
}

void SettingsWindow::SelectPressure(int position) {
  SelectUnit(2, position, state_.pressureItems, state_.pressure);
}

void SettingsWindow::SelectAirflow(int position) {
  SelectUnit(3, position, state_.airflowItems, state_.airflow);
}

void SettingsWindow::SelectLanguage(int position) {
  const auto language = LanguageAtListPosition(position);
  if (!language) {
    return;
  }
  // The stored value is the language's own value, not its list position; the list is alphabetical,
  // so the two differ.
  language_ = static_cast<std::uint16_t>(*language);
  state_.language = position;
}

void SettingsWindow::SetPeriodText(const std::string& text) {
  std::string digits;
  // Non-digits are dropped: "1a2" becomes "12".
  std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
               [](unsigned char c) { return std::isdigit(c) != 0; });
  int value = 0;
  for (char c : digits) {
    // However long the text, value stops at 11: "99999" reaches 11 after the second digit and
    // stays there.
    value = std::min(value * 10 + (c - '0'), kMaxPeriod + 1);  // saturates: no overflow
  }
  // An empty or digit-free text shows and stores 0; "12" is shown and stored as 10; "007" stays
  // "007" with value 7.
  if (digits.empty()) {
    digits.assign(1, '0');
  } else if (value > kMaxPeriod) {
    digits = std::to_string(kMaxPeriod);
    value = kMaxPeriod;
  }
  state_.periodText = digits;
  settings_.bytes[5] = static_cast<std::uint8_t>(value);

  // Highlighting off shows white and locks the colour; switched on again it starts at yellow.
  if (value == 0) {
    state_.colourEnabled = false;
    state_.colour = static_cast<int>(kHighlightOffPosition);
    settings_.bytes[6] = static_cast<std::uint8_t>(kHighlightOffPosition);
    colour_ = kHighlightColors[kHighlightOffPosition].color;
  } else if (!state_.colourEnabled) {
    state_.colourEnabled = true;
    state_.colour = static_cast<int>(kHighlightOnPosition);
    settings_.bytes[6] = static_cast<std::uint8_t>(kHighlightOnPosition);
    colour_ = kHighlightColors[kHighlightOnPosition].color;
  }
}

void SettingsWindow::SelectColour(int position) {
  // The clamp to 0 serves only the lookup; a negative position is still rejected below.
  const auto colour = HighlightColorAt(static_cast<std::size_t>(std::max(position, 0)));
  if (!state_.colourEnabled || position < 0 || !colour) {
    return;
  }
  settings_.bytes[6] = static_cast<std::uint8_t>(position);
  colour_ = *colour;
  state_.colour = position;
}

void SettingsWindow::Ok() {
  Finish(true);
}

void SettingsWindow::Cancel() {
  Finish(false);
}

void SettingsWindow::Finish(bool accepted) {
  // A second Ok or Cancel is ignored, so the first decision stands.
  if (done_) {
    return;
  }
  done_ = true;
  accepted_ = accepted;
  scheduler_.StopTimer(kTimerId);
}
