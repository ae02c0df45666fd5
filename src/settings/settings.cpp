/*
 * Converts the persisted values to and from their stored text forms and moves them between a
 * SettingsStore and the in-memory PersistedState. LoadSettings reads everything through one
 * SettingsKey at start-up and fills in missing values, and the Save functions each reopen the key
 * to write only their own values. FindDataFolder picks the installation folder from the
 * executable's location. Every store access goes through SettingsKey/SettingsValue, so a key that
 * fails to open turns reads into "not found" and writes into no-ops rather than errors.
 */
#include "settings/settings.h"

#include <charconv>
#include <system_error>

#include "settings/settings_key.h"
#include "settings/settings_store.h"

namespace {

// Stored language codes are LanguageId + 1, so only the codes 1..12 are valid on reading.
constexpr std::uint16_t kLanguages = 12;  // LanguageId 0..11

// 16 characters hold any int, since the longest is "-2147483648" at 11 characters; the string is
// cut at the end pointer that to_chars returns.
std::string Decimal(int number) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

// Paths are stored as the system's own bytes (UTF-8 on Linux; the Windows port reads the
// registry's ANSI strings, which std::filesystem::path takes in the same code page).
std::string PathToText(const std::filesystem::path& path) {
  return path.string();
}

}  // namespace

// Byte 255 wraps to the character code 0, and SettingsFromText turns it back into 255.
std::string SettingsToText(const UserSettings& settings) {
  std::string text;
  for (const std::uint8_t byte : settings.bytes) {
    text += static_cast<char>(static_cast<std::uint8_t>(byte + 1));
  }
  return text;
}

// Each character minus one gives its byte, so the character code 3 reads back as the byte 2;
// unsigned 8-bit arithmetic makes the code 0 read back as 255.
std::optional<UserSettings> SettingsFromText(std::string_view text) {
  UserSettings settings;
  if (text.size() < settings.bytes.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < settings.bytes.size(); ++i) {
    settings.bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) - 1);
  }
  return settings;
}

// Only a channel of exactly 0xFF becomes '2', so any value in between is stored as 0. For example,
// the default yellow 0x00FFFF gives "122": blue 0x00, then green and red 0xFF.
std::string HighlightColorToText(std::uint32_t color) {
  std::string text;
  for (const int shift : {16, 8, 0}) {
    text += ((color >> shift) & 0xFF) == 0xFF ? '2' : '1';
  }
  return text;
}

// Traced with "122": blue is 0, green 0x00FF00, red 0x0000FF, which adds up to 0x00FFFF again.
std::uint32_t HighlightColorFromText(std::string_view text) {
  if (text.size() < 3) {
    return 0x0000FF;
  }
  return (text[0] == '1' ? 0 : 0xFF0000) + (text[1] == '1' ? 0 : 0x00FF00) +
         (text[2] == '1' ? 0 : 0x0000FF);
}

std::string LanguageToText(std::uint16_t language) {
  return std::string(1, static_cast<char>(language + 1));
}

std::optional<std::uint16_t> LanguageFromText(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  // Taken as unsigned, so a byte above 0x7F is compared as 128..255 rather than as a negative
  // char.
  const auto code = static_cast<std::uint8_t>(text[0]);
  // A code that names no language would index past the language tables: English stays.
  if (code == 0 || code > kLanguages) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(code - 1);
}

// from_chars accepts no leading '+', no spaces and no trailing characters, so "2 " or "+2" gives
// nullopt; negative numbers are refused after parsing.
std::optional<int> ChartChannelFromText(std::string_view text) {
  int channel = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), channel);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || channel < 0) {
    return std::nullopt;
  }
  return channel;
}

PersistedState LoadSettings(SettingsStore& store, const std::filesystem::path& workFolder,
                            const std::filesystem::path& dataFolder) {
  PersistedState state;
  state.openSaveFolder = workFolder;
  state.installFolder = dataFolder;

  // The result of Open is not checked. On a key that did not open, every Text is nullopt and every
  // Write is skipped, so all defaults stay and firstRun ends up true.
  SettingsKey key(store);
  key.Open(kProgramKey);
  // Over a damaged settings file nothing is created: writing the defaults would replace a file
  // that may still hold the user's settings.
  state.storeDamaged = key.Damaged();
  const bool createDefaults = !state.storeDamaged;
  // Returns the text that was read, not the default it wrote, so a value created just now is not
  // parsed back and the state keeps its built-in default.
  auto readOrCreate = [&](const char* name, const std::string& defaultText) {
    SettingsValue entry = key.Entry(name);
    std::optional<std::string> text = entry.Text();
    if (!text && createDefaults) {
      entry.Write(defaultText);
    }
    return text;
  };

  // InstallDir is only read, never created, and an empty text keeps dataFolder.
  if (auto text = key.Entry(value_name::kInstallDir).Text(); text && !text->empty()) {
    state.installFolder = *text;
  }
  if (auto text = readOrCreate(value_name::kSettings, SettingsToText(state.settings))) {
    // A Settings text shorter than the byte count leaves the default bytes in place.
    state.settings = SettingsFromText(*text).value_or(state.settings);
  }
  if (auto text = readOrCreate(value_name::kHlColor, HighlightColorToText(state.highlightColor))) {
    state.highlightColor = HighlightColorFromText(*text);
  }
  if (auto text = readOrCreate(value_name::kFaq, state.faqVersion)) {
    state.faqVersion = *text;
  }
  for (std::size_t i = 0; i < value_name::kChart.size(); ++i) {
    if (auto text = readOrCreate(value_name::kChart[i], Decimal(state.chartChannels[i]))) {
      state.chartChannels[i] = ChartChannelFromText(*text).value_or(state.chartChannels[i]);
    }
  }
  // The default is written only when the value is missing; an existing but empty text keeps the
  // work folder without being rewritten.
  if (auto text = readOrCreate(value_name::kOpenSave, PathToText(workFolder));
      text && !text->empty()) {
    state.openSaveFolder = *text;
  }
  if (auto text = key.Entry(value_name::kOpenSave2).Text(); text && !text->empty()) {
    state.exportFolder = *text;
  }
  // A missing Language sets firstRun; one that exists but names no language keeps English and
  // leaves firstRun false.
  SettingsValue language = key.Entry(value_name::kLanguage);
  if (auto text = language.Text()) {
    state.language = LanguageFromText(*text).value_or(state.language);
  } else {
    state.firstRun = true;
    if (createDefaults) {
      language.Write(LanguageToText(state.language));
    }
  }
  return state;
}

bool SaveSettingsIfChanged(SettingsStore& store, const PersistedState& state,
                           const UserSettings& settingsBefore, std::uint16_t languageBefore) {
  // Only the settings bytes and the language decide; the highlight colour is written alongside
  // them but is not compared.
  if (state.settings == settingsBefore && state.language == languageBefore) {
    return false;
  }
  SettingsKey key(store);
  key.Open(kProgramKey);
  key.Entry(value_name::kSettings).Write(SettingsToText(state.settings));
  key.Entry(value_name::kHlColor).Write(HighlightColorToText(state.highlightColor));
  return true;
}

bool SaveLanguage(SettingsStore& store, const PersistedState& state) {
  SettingsKey key(store);
  // Written at every exit, changed or not: it must not replace a damaged file on its own.
  if (!key.Open(kProgramKey) || key.Damaged()) {
    return false;
  }
  return key.Entry(value_name::kLanguage).Write(LanguageToText(state.language));
}

// The state takes the new folder even when the write fails, so the rest of this run uses it either
// way.
bool SaveOpenSaveFolder(SettingsStore& store, PersistedState& state,
                        const std::filesystem::path& folder) {
  state.openSaveFolder = folder;
  SettingsKey key(store);
  key.Open(kProgramKey);
  return key.Entry(value_name::kOpenSave).Write(PathToText(folder));
}

bool SaveExportFolder(SettingsStore& store, PersistedState& state,
                      const std::filesystem::path& folder) {
  state.exportFolder = folder;
  SettingsKey key(store);
  key.Open(kProgramKey);
  return key.Entry(value_name::kOpenSave2).Write(PathToText(folder));
}

bool SaveChartChannels(SettingsStore& store, PersistedState& state,
                       const std::array<int, 4>& channels) {
  SettingsKey key(store);
  key.Open(kProgramKey);
  bool stored = true;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    // Closing the graph view without a change writes nothing.
    if (channels[i] != state.chartChannels[i]) {
      // Write runs before the &&, so every changed chart is attempted; a single failure makes the
      // result false.
      stored = key.Entry(value_name::kChart[i]).Write(Decimal(channels[i])) && stored;
    }
  }
  // Replaced whatever the writes returned, so the graph view starts from these channels for the
  // rest of the run.
  state.chartChannels = channels;
  return stored;
}

bool SaveFaqVersion(SettingsStore& store, PersistedState& state, const std::string& version) {
  state.faqVersion = version;
  SettingsKey key(store);
  key.Open(kProgramKey);
  return key.Entry(value_name::kFaq).Write(version);
}

std::filesystem::path FindDataFolder(const std::filesystem::path& executable,
                                     const std::filesystem::path& sourceDataFolder) {
  std::error_code ec;
  const std::filesystem::path binFolder = executable.parent_path();
  // For an executable /usr/bin/<name>, this is /usr/share followed by the program's data folder.
  const std::filesystem::path installed = binFolder.parent_path() / "share" / "tesmar";
  // With the error_code overload, a folder that cannot be examined counts as not a directory and
  // the next choice is tried.
  if (std::filesystem::is_directory(installed, ec)) {
    return installed;
  }
  if (!sourceDataFolder.empty() && std::filesystem::is_directory(sourceDataFolder, ec)) {
    return sourceDataFolder;
  }
  return binFolder;
}

std::filesystem::path FindDataFolder() {
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
#ifdef TESMAR_SOURCE_DATA_DIR
  const std::filesystem::path sourceDataFolder = TESMAR_SOURCE_DATA_DIR;
#else
  const std::filesystem::path sourceDataFolder;
#endif
  // When /proc/self/exe cannot be read, a made-up executable path in the current folder stands in,
  // so the current folder becomes the fallback folder.
  return FindDataFolder(ec ? std::filesystem::current_path(ec) / "tesmar" : executable,
                        sourceDataFolder);
}
