/*
 * Checks how persisted user settings are loaded, encoded as text and saved, against an in-memory
 * store and a file-backed store. LoadSettings reads one section of keys into a PersistedState and
 * writes defaults only for keys that are absent. The Save functions write values back and keep the
 * state in step with the store. Further tests cover damaged or unreadable files and the choice of
 * data folder. The memory store's writeCount lets each test show exactly which calls wrote to the
 * store.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/highlight_colors.h"
#include "settings/settings.h"
#include "settings/settings_store_file.h"
#include "settings/settings_store_memory.h"
#include "support/settings_temp_folder.h"

namespace {

// Passed as the open/save folder for LoadSettings; it is stored only when OpenSave is missing, as
// the second load in the first test shows.
const std::filesystem::path kWork = "/home/anna/Tesmar Sitzungen";
const std::filesystem::path kData = "/usr/share/tesmar";

// Puts ten raw bytes into a UserSettings so a test can give new settings in one expression.
UserSettings Bytes(std::array<std::uint8_t, 10> bytes) {
  UserSettings settings;
  settings.bytes = bytes;
  return settings;
}

}  // namespace

// An empty store gets every default written, and each stored Settings character is one above its
// byte in memory (0x06 holds 5). The colour text "122" reads back as 0x00FFFF and the language
// text "\x01" as 0. A second load then finds every key and must leave writeCount unchanged.
TEST(LoadSettings, FirstStartWithAnEmptyStoreCreatesTheDefaults) {
  SettingsStoreMemory store;
  const PersistedState state = LoadSettings(store, kWork, kData);

  const std::map<std::string, std::string> created{
      {"Settings", "\x01\x01\x01\x01\x01\x06\x01\x01\x01\x01"},
      {"HLColor", "122"},
      {"FAQ", "1001"},
      {"Chart0", "0"},
      {"Chart1", "1"},
      {"Chart2", "2"},
      {"Chart3", "3"},
      {"OpenSave", kWork.string()},
      {"Language", "\x01"},
  };  // neither "InstallDir" (the installer's) nor "OpenSave2" (the first export's)
  // Comparing the whole section map checks each value and also that no key beyond these was
  // written.
  EXPECT_EQ(store.keys["Software\\Quelvar\\Tesmar"], created);
  EXPECT_EQ(state.settings.bytes, (std::array<std::uint8_t, 10>{0, 0, 0, 0, 0, 5, 0, 0, 0, 0}));
  EXPECT_EQ(state.highlightColor, 0x00FFFFu);
  EXPECT_EQ(state.language, 0);
  EXPECT_EQ(state.faqVersion, "1001");
  EXPECT_EQ(state.chartChannels, (std::array<int, 4>{0, 1, 2, 3}));
  EXPECT_EQ(state.openSaveFolder, kWork);
  EXPECT_EQ(state.exportFolder, "");
  EXPECT_EQ(state.installFolder, kData);
  EXPECT_TRUE(state.firstRun);
  EXPECT_FALSE(state.storeDamaged);

  // The next start finds everything and writes nothing.
  const int writes = store.writeCount;
  // The folder argument differs from the stored one, so an equal openSaveFolder proves the stored
  // value wins over the argument.
  const PersistedState next = LoadSettings(store, "/elsewhere", kData);
  EXPECT_FALSE(next.firstRun);
  EXPECT_EQ(next.openSaveFolder, kWork);
  EXPECT_EQ(store.writeCount, writes);
}

// The file store writes the same defaults as a header comment, a bracketed section and name=value
// lines. Control characters become \xNN escapes, while the UTF-8 bytes of the folder name stay as
// they are.
TEST(LoadSettings, FirstStartWritesTheDocumentedSettingsFile) {
  TempFolder temp;
  const auto file = temp.Path() / "tesmar" / "settings.conf";
  SettingsStoreFile store(file);
  LoadSettings(store, "/home/j\xC3\xB6rg/Sitzungen", kData);
  EXPECT_EQ(ReadBytes(file),
            "# Tesmar settings. One value per line: name=text, escaped. Edit only while Tesmar is "
            "closed.\n"
            "[Software\\Quelvar\\Tesmar]\n"
            "Settings=\\x01\\x01\\x01\\x01\\x01\\x06\\x01\\x01\\x01\\x01\n"
            "HLColor=122\n"
            "FAQ=1001\n"
            "Chart0=0\n"
            "Chart1=1\n"
            "Chart2=2\n"
            "Chart3=3\n"
            "OpenSave=/home/j\xC3\xB6rg/Sitzungen\n"
            "Language=\\x01\n");
}

// Every key is present, so nothing is written (writeCount 0). Chart1 "x" and Chart2 "-1" are both
// rejected and keep their defaults 1 and 2, while 7 and 12 are accepted. Language "\n" is 0x0A,
// one above 9.
TEST(LoadSettings, ReadsEveryStoredValue) {
  SettingsStoreMemory store;
  store.keys["Software\\Quelvar\\Tesmar"] = {
      {"InstallDir", "/opt/tesmar/"},
      {"Settings", "\x02\x03\x04\x02\x01\x0B\x07\x01\x01\x01"},
      {"HLColor", "211"},
      {"FAQ", "1002"},
      {"Chart0", "7"},
      {"Chart1", "x"},  // not a number: the default stays, the value is left alone
      {"Chart2", "-1"},
      {"Chart3", "12"},
      {"OpenSave", "/data/sessions"},
      {"OpenSave2", "/data/csv"},
      {"Language", "\n"},
  };
  const PersistedState state = LoadSettings(store, kWork, kData);
  EXPECT_EQ(state.installFolder, "/opt/tesmar/");
  // Each byte is one below its stored character, for example 0x0B gives 10 and 0x07 gives 6.
  EXPECT_EQ(state.settings.bytes, (std::array<std::uint8_t, 10>{1, 2, 3, 1, 0, 10, 6, 0, 0, 0}));
  EXPECT_EQ(state.highlightColor, 0xFF0000u);
  EXPECT_EQ(state.faqVersion, "1002");
  EXPECT_EQ(state.chartChannels, (std::array<int, 4>{7, 1, 2, 12}));
  EXPECT_EQ(state.openSaveFolder, "/data/sessions");
  EXPECT_EQ(state.exportFolder, "/data/csv");
  EXPECT_EQ(state.language, 9);  // German
  EXPECT_FALSE(state.firstRun);
  EXPECT_EQ(store.writeCount, 0);
}

// Only the first ten characters count, and each must be one above its byte. Text after the tenth
// is ignored and dropped when writing back (hence substr(0, 10)). Fewer than ten characters gives
// no settings at all.
TEST(SettingsText, TenCharactersOneAboveEachByte) {
  struct Case {
    std::string text;
    std::optional<std::array<std::uint8_t, 10>> bytes;
  };
  const std::vector<Case> cases{
      {"\x01\x01\x01\x01\x01\x06\x01\x01\x01\x01", {{0, 0, 0, 0, 0, 5, 0, 0, 0, 0}}},
      {"\x02\x03\x04\x02\x01\x0B\x07\x01\x01\x01", {{1, 2, 3, 1, 0, 10, 6, 0, 0, 0}}},
      {"\x02\x01\x01\x01\x01\x06\x01\x01\x01\x01more", {{1, 0, 0, 0, 0, 5, 0, 0, 0, 0}}},
      {"\x02\x01\x01\x01\x01\x06\x01\x01\x01", std::nullopt},  // nine: too short
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<UserSettings> settings = SettingsFromText(c.text);
    // The text is unprintable, so the message shows its length instead.
    ASSERT_EQ(settings.has_value(), c.bytes.has_value()) << c.text.size();
    if (settings) {
      EXPECT_EQ(settings->bytes, *c.bytes);
      EXPECT_EQ(SettingsToText(*settings), c.text.substr(0, 10));
    }
  }

  // A too-short stored value leaves the defaults in memory and the value as it is.
  SettingsStoreMemory store;
  // The key exists but is too short. It is not treated as missing, so LoadSettings keeps the
  // defaults in memory and does not rewrite the key.
  store.keys["Software\\Quelvar\\Tesmar"]["Settings"] = "\x02\x02";
  const PersistedState state = LoadSettings(store, kWork, kData);
  EXPECT_EQ(state.settings, UserSettings{});
  EXPECT_EQ(store.keys["Software\\Quelvar\\Tesmar"]["Settings"], "\x02\x02");
}

// The three characters are blue, green and red. "1" reads as 0 and any other character as 255, so
// "211" gives 0xFF0000. Fewer than three characters gives 0x0000FF, and characters after the third
// are ignored. Writing maps a channel of 0xFF to "2" and anything else to "1".
TEST(SettingsText, HighlightColourThreeCharactersBlueGreenRed) {
  const std::vector<std::pair<std::string, std::uint32_t>> reads{
      {"122", 0x00FFFF},  // yellow
      {"111", 0x000000},  // black
      {"1", 0x0000FF},    // too short: red
      {"12", 0x0000FF},   {"", 0x0000FF},    {"222", 0xFFFFFF},
      {"211", 0xFF0000},  {"x1y", 0xFF00FF},  // any character but "1" is 255
      {"1221", 0x00FFFF},
  };
  for (const auto& [text, color] : reads) {
    EXPECT_EQ(HighlightColorFromText(text), color) << '"' << text << '"';
  }
  // Every palette entry must survive the round trip, so the palette can hold only colours whose
  // channels are 0 or 255.
  for (const HighlightColor& item : kHighlightColors) {
    EXPECT_EQ(HighlightColorFromText(HighlightColorToText(item.color)), item.color) << item.name;
  }
  EXPECT_EQ(HighlightColorToText(0x00FFFF), "122");
  // The channels 0x7F, 0x80 and 0xFF become "1", "1" and "2".
  EXPECT_EQ(HighlightColorToText(0x7F80FF), "112");  // only a full channel is written as "2"
}

// The stored character is the id plus one. 0x0C (11) is the highest accepted, 0x0D is rejected,
// and a zero byte would mean -1 and is rejected too.
TEST(SettingsText, LanguageOneCharacterAboveItsId) {
  EXPECT_EQ(LanguageToText(0), "\x01");
  EXPECT_EQ(LanguageToText(9), "\n");
  EXPECT_EQ(LanguageFromText("\x01"), 0);
  EXPECT_EQ(LanguageFromText("\n"), 9);
  EXPECT_EQ(LanguageFromText("\x0C"), 11);
  EXPECT_EQ(LanguageFromText("\x0D"), std::nullopt);  // names no language: English stays
  EXPECT_EQ(LanguageFromText(std::string(1, '\0')), std::nullopt);
  EXPECT_EQ(LanguageFromText(""), std::nullopt);
}

// SaveSettingsIfChanged compares against the settings and language held before the dialog and
// reports whether anything changed. A change writes Settings and HLColor (two writes) but leaves
// Language for SaveLanguage to write later.
TEST(SaveSettings, WritesSettingsAndColourOnlyWhenSomethingChanged) {
  SettingsStoreMemory store;
  PersistedState state = LoadSettings(store, kWork, kData);
  const int writes = store.writeCount;
  const UserSettings before = state.settings;
  auto& stored = store.keys["Software\\Quelvar\\Tesmar"];

  EXPECT_FALSE(SaveSettingsIfChanged(store, state, before, state.language));  // OK, no change
  EXPECT_EQ(store.writeCount, writes);

  state.language = 9;  // "German" chosen
  EXPECT_TRUE(SaveSettingsIfChanged(store, state, before, 0));
  EXPECT_EQ(store.writeCount, writes + 2);
  EXPECT_EQ(stored["Language"], "\x01");  // a program killed now keeps English

  state.settings = Bytes({1, 0, 2, 0, 0, 0, 6, 0, 0, 0});
  state.highlightColor = 0xFFFFFF;
  EXPECT_TRUE(SaveSettingsIfChanged(store, state, before, 9));
  // Each byte plus one: {1,0,2,0,0,0,6,...} becomes 0x02, 0x01, 0x03, ... 0x07. The colour
  // 0xFFFFFF becomes "222".
  EXPECT_EQ(stored["Settings"], "\x02\x01\x03\x01\x01\x01\x07\x01\x01\x01");
  EXPECT_EQ(stored["HLColor"], "222");

  EXPECT_TRUE(SaveLanguage(store, state));
  EXPECT_EQ(stored["Language"], "\n");
}

// Each of these savers updates both the stored key and the matching state field. An unchanged
// channel list returns true without writing, and changing one channel writes only that channel's
// key (writes + 1).
TEST(SaveSettings, OtherWritersKeepMemoryAndStoreInStep) {
  SettingsStoreMemory store;
  PersistedState state = LoadSettings(store, kWork, kData);
  auto& stored = store.keys["Software\\Quelvar\\Tesmar"];
  const int writes = store.writeCount;

  EXPECT_TRUE(SaveChartChannels(store, state, {0, 1, 2, 3}));  // graph view closed unchanged
  EXPECT_EQ(store.writeCount, writes);
  EXPECT_TRUE(SaveChartChannels(store, state, {0, 15, 2, 3}));
  EXPECT_EQ(store.writeCount, writes + 1);
  EXPECT_EQ(stored["Chart1"], "15");
  EXPECT_EQ(state.chartChannels[1], 15);

  EXPECT_TRUE(SaveOpenSaveFolder(store, state, "/data/sessions"));
  EXPECT_TRUE(SaveExportFolder(store, state, "/data/csv"));
  EXPECT_TRUE(SaveFaqVersion(store, state, "1002"));
  EXPECT_EQ(stored["OpenSave"], "/data/sessions");
  EXPECT_EQ(stored["OpenSave2"], "/data/csv");
  EXPECT_EQ(stored["FAQ"], "1002");
  EXPECT_EQ(state.openSaveFolder, "/data/sessions");
  EXPECT_EQ(state.exportFolder, "/data/csv");
  EXPECT_EQ(state.faqVersion, "1002");
}

// A file that cannot be parsed marks the store damaged and is treated as a first run with
// defaults, but it is not overwritten on load. It is replaced only when a save has a real change,
// and its old bytes are then moved to BackupFile.
TEST(CorruptSettingsFile, GarbageGivesDefaultsAndStaysUntilTheUserChangesSomething) {
  TempFolder temp;
  const auto file = temp.Path() / "settings.conf";
  // The explicit length of 12 keeps the embedded zero bytes in the string.
  const std::string garbage = std::string("\x89PNG\r\n\x1A\n\0\0\x13\x37", 12) + "Language=\x01";
  WriteBytes(file, garbage);
  SettingsStoreFile store(file);

  PersistedState state = LoadSettings(store, kWork, kData);
  EXPECT_TRUE(state.storeDamaged);
  EXPECT_TRUE(state.firstRun);  // the Settings window opens, so the user can choose again
  EXPECT_EQ(state.settings, UserSettings{});
  EXPECT_EQ(state.highlightColor, kDefaultHighlightColor);
  EXPECT_EQ(state.openSaveFolder, kWork);
  EXPECT_EQ(ReadBytes(file), garbage);

  // OK without a change, then exit: the file is left as it was.
  const UserSettings before = state.settings;
  EXPECT_FALSE(SaveSettingsIfChanged(store, state, before, 0));
  // Neither call writes, so the damaged bytes stay in place and no backup file is made.
  EXPECT_FALSE(SaveLanguage(store, state));
  EXPECT_EQ(ReadBytes(file), garbage);
  EXPECT_FALSE(std::filesystem::exists(store.BackupFile()));

  // The user's change replaces it; the damaged file is kept beside it.
  state.settings.bytes[0] = 1;
  // The first real write copies the damaged file to BackupFile before the new values replace it.
  EXPECT_TRUE(SaveSettingsIfChanged(store, state, before, 0));
  EXPECT_EQ(ReadBytes(store.BackupFile()), garbage);
  EXPECT_TRUE(SaveLanguage(store, state));
  const PersistedState next = LoadSettings(store, kWork, kData);
  EXPECT_FALSE(next.storeDamaged);
  EXPECT_FALSE(next.firstRun);
  EXPECT_EQ(next.settings.SpeedUnit(), 1);
}

// Values that do decode are used: Settings gives SpeedUnit 1 and Language 0x04 gives 3. "2\q2" has
// an escape the file format does not accept, so the colour stays default. Finding some values
// means it is not a first run, yet the file is still marked damaged.
TEST(CorruptSettingsFile, ReadableValuesOfADamagedFileAreUsed) {
  TempFolder temp;
  const auto file = temp.Path() / "settings.conf";
  const std::string damaged =
      "[Software\\Quelvar\\Tesmar]\n"
      "Settings=\\x02\\x01\\x01\\x01\\x01\\x06\\x01\\x01\\x01\\x01\n"
      "HLColor=2\\q2\n"
      "Language=\\x04\n";
  WriteBytes(file, damaged);
  SettingsStoreFile store(file);

  const PersistedState state = LoadSettings(store, kWork, kData);
  EXPECT_TRUE(state.storeDamaged);
  EXPECT_FALSE(state.firstRun);
  EXPECT_EQ(state.language, 3);  // Hungarian
  EXPECT_EQ(state.settings.SpeedUnit(), 1);
  EXPECT_EQ(state.highlightColor, kDefaultHighlightColor);
  EXPECT_EQ(ReadBytes(file), damaged);  // the missing values were not created over it
}

// A folder standing where the file should be makes the store unreadable, and an empty path gives
// no location at all. Both load as a first run. SaveSettingsIfChanged still reports the change
// although nothing is stored, while SaveLanguage reports false. Afterwards the temporary folder
// holds only that directory.
TEST(CorruptSettingsFile, UnreadableFileOrNoFolderLeavesDefaultsAndWritesNothing) {
  TempFolder temp;
  const auto file = temp.Path() / "settings.conf";
  std::filesystem::create_directory(file);
  SettingsStoreFile unreadable(file);
  SettingsStoreFile nowhere{std::filesystem::path()};

  // The checks run through the SettingsStore base interface, so both file stores go down the same
  // path.
  for (SettingsStore* store : std::vector<SettingsStore*>{&unreadable, &nowhere}) {
    PersistedState state = LoadSettings(*store, kWork, kData);
    EXPECT_TRUE(state.firstRun);
    EXPECT_EQ(state.settings, UserSettings{});
    state.language = 9;
    EXPECT_TRUE(SaveSettingsIfChanged(*store, state, UserSettings{}, 0));  // changed, not stored
    EXPECT_FALSE(SaveLanguage(*store, state));
  }
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                          std::filesystem::directory_iterator()),
            1);  // no copy, no temporary file
}

// The installed share folder is preferred, then the source data folder, and the executable's own
// folder is the fallback. Each step creates a folder of higher priority and checks that it now
// wins.
TEST(FindDataFolder, InstalledFolderElseSourceTreeElseBesideTheProgram) {
  TempFolder temp;
  const auto prefix = temp.Path() / "usr";
  const auto executable = prefix / "bin" / "tesmar";
  const auto source = temp.Path() / "src" / "data";
  EXPECT_EQ(FindDataFolder(executable, source), prefix / "bin");
  std::filesystem::create_directories(source);
  EXPECT_EQ(FindDataFolder(executable, source), source);
  std::filesystem::create_directories(prefix / "share" / "tesmar");
  EXPECT_EQ(FindDataFolder(executable, source), prefix / "share" / "tesmar");
}
