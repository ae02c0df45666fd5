#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lang/language.h"
#include "settings/settings.h"
#include "settings/user_settings.h"

class Scheduler;
class TextTable;

// Control ids of the Settings window (OK and Cancel as in every dialog; the rest are ours).
namespace settings_ctl {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kSpeed = 2001;
constexpr int kTemperature = 2002;
constexpr int kPressure = 2003;
constexpr int kAirflow = 2004;
constexpr int kLanguage = 2005;
constexpr int kPeriod = 2006;
constexpr int kColour = 2007;
constexpr int kSpeedLabel = 2011;
constexpr int kTemperatureLabel = 2012;
constexpr int kPressureLabel = 2013;
constexpr int kAirflowLabel = 2014;
constexpr int kLanguageLabel = 2015;
constexpr int kPeriodLabel = 2016;
constexpr int kColourLabel = 2017;
}  // namespace settings_ctl

// What the Settings window shows.
struct SettingsWindowState {
  std::string caption;
  std::string speedLabel, temperatureLabel, pressureLabel, airflowLabel, languageLabel, periodLabel;
  std::string okText, cancelText;
  std::vector<std::string> speedItems, temperatureItems, pressureItems, airflowItems;
  std::vector<std::string> languageItems;  // alphabetical, never translated
  // Selected positions; -1 when the stored value names no item.
  int speed = -1, temperature = -1, pressure = -1, airflow = -1, language = -1;
  std::string periodText;
  int colour = -1;  // position in kHighlightColors
  bool colourEnabled = true;
};

// The Settings window's logic: working copies of the ten setting bytes, the language and the
// highlight colour, edited by the user; OK hands them to the caller, Cancel drops them. While open
// it relabels itself on its own 10 ms timer whenever its texts changed.
class SettingsWindow {
 public:
  static constexpr int kTimerId = 601;
  static constexpr int kTimerMs = 10;
  static constexpr int kMaxPeriod = 10;

  SettingsWindow(TextTable& texts, Scheduler& scheduler, const PersistedState& current);
  ~SettingsWindow();
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;

  const SettingsWindowState& State() const { return state_; }

  // The user's actions. A position outside a list is ignored.
  void SelectSpeed(int position);
  void SelectTemperature(int position);
  void SelectPressure(int position);
  void SelectAirflow(int position);
  void SelectLanguage(int position);
  // The period field's text as typed; the field keeps only digits, shows "0" for an empty text
  // and "10" for anything above 10, and switches highlighting off at 0.
  void SetPeriodText(const std::string& text);
  void SelectColour(int position);
  void Ok();
  void Cancel();

  // One tick of the window's timer: relabels when the Settings texts changed.
  void Tick();

  bool IsDone() const { return done_; }
  bool Accepted() const { return accepted_; }
  const UserSettings& WorkingSettings() const { return settings_; }
  std::uint16_t WorkingLanguage() const { return language_; }
  std::uint32_t WorkingColour() const { return colour_; }

 private:
  void Relabel();
  void SelectUnit(std::size_t byte, int position, const std::vector<std::string>& items,
                  int& shown);
  void Finish(bool accepted);

  TextTable& texts_;
  Scheduler& scheduler_;
  UserSettings settings_;
  std::uint16_t language_;
  std::uint32_t colour_;
  SettingsWindowState state_;
  bool done_ = false;
  bool accepted_ = false;
};
