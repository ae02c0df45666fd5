#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/highlight_colors.h"
#include "settings/user_settings.h"

class SettingsStore;

// The program's key in the settings store.
constexpr char kProgramKey[] = "Software\\Quelvar\\Tesmar";

// The persisted values, in the order start-up reads them.
namespace value_name {
constexpr char kInstallDir[] = "InstallDir";  // folder path, written only by an installer
constexpr char kSettings[] = "Settings";      // SettingsToText
constexpr char kHlColor[] = "HLColor";        // HighlightColorToText
constexpr char kFaq[] = "FAQ";                // FAQ document version, decimal text
constexpr std::array<const char*, 4> kChart{"Chart0", "Chart1", "Chart2", "Chart3"};  // decimal
constexpr char kOpenSave[] = "OpenSave";    // folder of the last Open / Save As
constexpr char kOpenSave2[] = "OpenSave2";  // folder of the last CSV export
constexpr char kLanguage[] = "Language";    // LanguageToText
}  // namespace value_name

// What the program keeps between runs: read once at start-up, then the live copy that the
// Settings window, the graph view, the file browser and the update check change and save.
struct PersistedState {
  UserSettings settings;
  std::uint32_t highlightColor = kDefaultHighlightColor;  // 0x00BBGGRR
  std::uint16_t language = 0;                             // LanguageId; 0 English
  std::string faqVersion = "1001";
  std::array<int, 4> chartChannels{0, 1, 2, 3};  // the channel each graph-view chart shows
  std::filesystem::path openSaveFolder;          // where Open and Save As start
  std::filesystem::path exportFolder;            // empty until the first CSV export
  std::filesystem::path installFolder;           // "KDS.dat", downloads and FAQ documents
  bool firstRun = false;      // no "Language" was found: the Settings window opens by itself
  bool storeDamaged = false;  // the stored values could not all be read; nothing was created
};

// Text forms of the values.
// "Settings": ten characters, character i = byte i + 1. Texts shorter than ten characters give
// nullopt (the defaults stay); characters past the tenth are ignored.
std::string SettingsToText(const UserSettings& settings);
std::optional<UserSettings> SettingsFromText(std::string_view text);
// "HLColor": blue, green, red; "2" for a channel of 255, "1" for 0. Reading takes "1" as 0 and any
// other character as 255; a text shorter than three characters gives red.
std::string HighlightColorToText(std::uint32_t color);
std::uint32_t HighlightColorFromText(std::string_view text);
// "Language": one character whose code is the LanguageId + 1. Reading gives nullopt for an empty
// text or a code that names no language (English stays).
std::string LanguageToText(std::uint16_t language);
std::optional<std::uint16_t> LanguageFromText(std::string_view text);
// "Chart0".."Chart3": a decimal channel number; nullopt unless the whole text is one (>= 0).
std::optional<int> ChartChannelFromText(std::string_view text);

// Start-up: reads every value in one key opening, creating the missing ones with their defaults
// (not over a damaged settings file, which stays as it is). "OpenSave" defaults to the work
// folder; without "InstallDir" the installation folder is dataFolder. Does not apply the language.
PersistedState LoadSettings(SettingsStore& store, const std::filesystem::path& workFolder,
                            const std::filesystem::path& dataFolder);

// After the Settings window's OK: true when the ten bytes or the language differ from the copies
// taken before it opened; then "Settings" and "HLColor" are written, and the caller hands on the
// highlighting period and applies the language. The language itself is saved at exit.
bool SaveSettingsIfChanged(SettingsStore& store, const PersistedState& state,
                           const UserSettings& settingsBefore, std::uint16_t languageBefore);

// At exit: writes "Language". Skipped over a damaged settings file that no user's change has
// replaced during this run. False when nothing was stored.
bool SaveLanguage(SettingsStore& store, const PersistedState& state);

// The other writers; each updates the state and writes its value, false when it was not stored.
// Open and Save As: "OpenSave".
bool SaveOpenSaveFolder(SettingsStore& store, PersistedState& state,
                        const std::filesystem::path& folder);
// CSV export: "OpenSave2" (the caller also makes it the in-memory Open/Save As folder).
bool SaveExportFolder(SettingsStore& store, PersistedState& state,
                      const std::filesystem::path& folder);
// Graph view closed: writes the charts whose channel differs from state.chartChannels.
bool SaveChartChannels(SettingsStore& store, PersistedState& state,
                       const std::array<int, 4>& channels);
// Update check, after both FAQ documents were downloaded: "FAQ".
bool SaveFaqVersion(SettingsStore& store, PersistedState& state, const std::string& version);

// The installation folder when no "InstallDir" exists: the installed data folder
// (<prefix>/share/tesmar beside <prefix>/bin/tesmar), else the source tree's data folder when it
// exists (a run from the build tree), else the executable's own folder.
std::filesystem::path FindDataFolder(const std::filesystem::path& executable,
                                     const std::filesystem::path& sourceDataFolder);
// The same for this process.
std::filesystem::path FindDataFolder();
