/*
 * Tests SettingsStoreFile, which keeps named text values grouped under keys in one file, read when
 * a key is opened and rewritten on each changed Write. The cases cover round trips of arbitrary
 * bytes through escapes, lenient reading that flags damage instead of failing, a copy taken before
 * a damaged file is replaced, failed writes that leave the old file, merging with other instances
 * and symbolic links. SettingsFileFor derives where the file lives.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_store_file.h"
#include "support/settings_temp_folder.h"

namespace {

// The key the values go under; its backslashes appear unchanged in the section header written to
// the file.
const std::string kKey = "Software\\Quelvar\\Tesmar";

// Sorted names in a folder, used to prove that no temporary file is left beside the settings file.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Inode of the file; a new inode means the file was replaced rather than left alone.
ino_t Inode(const std::filesystem::path& file) {
  struct stat info {};
  ::stat(file.c_str(), &info);
  return info.st_ino;
}

}  // namespace

TEST(SettingsStoreFile, KeepsAnyNameAndTextAcrossRuns) {
  TempFolder temp;
  // Neither parent folder exists yet; the first write must create both.
  const auto file = temp.Path() / "config" / "tesmar" / "settings.conf";  // folders created
  std::string everyByte;
  for (int c = 0; c < 256; ++c) {
    everyByte += static_cast<char>(c);
  }
  // The values cover control bytes, UTF-8, all 256 byte values, surrounding blanks, an empty text
  // and a name made of the characters the format uses for its syntax.
  const std::vector<std::pair<std::string, std::string>> values{
      {"Settings", "\x01\x01\x01\x01\x01\x06\x01\x01\x01\x01"},
      {"OpenSave", "/home/j\xC3\xB6rg/Motorrad Sitzungen"},
      {"Bytes", everyByte},
      {"Blanks", " a = b "},
      {"Empty", ""},
      {"odd=[#name\\", "[not a key]"},
  };
  {
    SettingsStoreFile store(file);
    ASSERT_TRUE(store.OpenKey(kKey));
    for (const auto& [name, text] : values) {
      EXPECT_TRUE(store.Write(name, text)) << name;
    }
    ASSERT_TRUE(store.OpenKey("Software\\Other"));
    EXPECT_TRUE(store.Write("Settings", "other key"));
  }
  // A fresh instance sees only what reached the file, so these reads prove the values persisted.
  SettingsStoreFile store(file);
  ASSERT_TRUE(store.OpenKey(kKey));
  EXPECT_FALSE(store.Damaged());
  for (const auto& [name, text] : values) {
    EXPECT_EQ(store.Read(name), text) << name;
  }
  EXPECT_EQ(store.Read("Missing"), std::nullopt);
  ASSERT_TRUE(store.OpenKey("Software\\Other"));
  EXPECT_EQ(store.Read("Settings"), "other key");

  // The documented form, readable where it can be; no temporary file is left behind.
  const std::string bytes = ReadBytes(file);
  EXPECT_NE(bytes.find("\n[Software\\Quelvar\\Tesmar]\n"), std::string::npos);
  EXPECT_NE(bytes.find("\nSettings=\\x01\\x01\\x01\\x01\\x01\\x06\\x01\\x01\\x01\\x01\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("\nOpenSave=/home/j\xC3\xB6rg/Motorrad Sitzungen\n"), std::string::npos);
  // In a name, =, [ and # become hex escapes and the backslash doubles, so a name cannot be read
  // as a separator, section or comment; the value keeps its brackets raw.
  EXPECT_NE(bytes.find("\nodd\\x3D\\x5B\\x23name\\\\=[not a key]\n"), std::string::npos);
  // Only the settings file remains, so whatever was used while writing is gone.
  EXPECT_EQ(FolderEntries(file.parent_path()), std::vector<std::string>{"settings.conf"});
}

TEST(SettingsStoreFile, ReadsHandWrittenFilesAndSalvagesDamagedOnes) {
  struct Case {
    const char* what;
    std::string bytes;
    bool damaged;
    std::optional<std::string> a;
  };
  // Built this way because a "\0" inside a string literal would end the text added to a
  // std::string.
  const std::string nul(1, '\0');
  // CRLF, # comments, blank lines, lower-case hex and a missing last line feed are valid. A bad
  // line marks the file damaged but is skipped while the other lines still load, a repeated name
  // keeps its first value, and a file over 1 MiB is not read at all.
  const std::vector<Case> cases{
      {"empty file", "", false, std::nullopt},
      {"CRLF, comments, blank lines, lower-case hex, no last line feed",
       "# mine\r\n\r\n[K]\r\nA=\\x41\\x0a\\t\\r\\\\", false, "A\n\t\r\\"},
      {"raw tab and high bytes", "[K]\nA=\t\xE2\x82\xAC\n", false, "\t\xE2\x82\xAC"},
      {"another key only", "[Other]\nA=1\n", false, std::nullopt},
      {"unknown escape", "[K]\nA=1\nB=\\q\n", true, "1"},
      {"cut hex escape", "[K]\nA=\\x4", true, std::nullopt},
      {"line without =", "[K]\nA=1\nnonsense\n", true, "1"},
      {"empty name", "[K]\n=1\nA=2\n", true, "2"},
      {"value before any key", "A=1\n[K]\n", true, std::nullopt},
      {"value named twice", "[K]\nA=1\nA=2\n", true, "1"},
      {"raw control character", "[K]\nB=x" + nul + "y\nA=1\n", true, "1"},
      {"unclosed key", "[K\nA=1\n", true, std::nullopt},
      {"binary garbage", "\x89PNG\r\n\x1A\n" + nul + nul + "\x13\x37", true, std::nullopt},
      {"larger than 1 MiB", "[K]\nA=1\n" + std::string(1100000, '#'), true, std::nullopt},
  };
  for (const Case& c : cases) {
    TempFolder temp;
    const auto file = temp.Path() / "settings.conf";
    WriteBytes(file, c.bytes);
    SettingsStoreFile store(file);
    // Opening succeeds on empty and damaged files alike; damage is reported separately.
    ASSERT_TRUE(store.OpenKey("K")) << c.what;
    EXPECT_EQ(store.Damaged(), c.damaged) << c.what;
    EXPECT_EQ(store.Read("A"), c.a) << c.what;
    EXPECT_EQ(ReadBytes(file), c.bytes) << c.what << ": reading changed the file";
  }
}

TEST(SettingsStoreFile, FirstWriteOverADamagedFileKeepsACopyOfIt) {
  TempFolder temp;
  const auto file = temp.Path() / "settings.conf";
  const std::string damaged = "[K]\nA=1\n\x01garbage\n";
  WriteBytes(file, damaged);

  SettingsStoreFile store(file);
  ASSERT_TRUE(store.OpenKey("K"));
  ASSERT_TRUE(store.Damaged());
  // The first write saves the damaged bytes to BackupFile, then replaces the file, which is no
  // longer damaged.
  ASSERT_TRUE(store.Write("B", "2"));
  EXPECT_FALSE(store.Damaged());
  EXPECT_EQ(ReadBytes(store.BackupFile()), damaged);

  SettingsStoreFile again(file);
  ASSERT_TRUE(again.OpenKey("K"));
  EXPECT_FALSE(again.Damaged());
  // The rewrite keeps the values salvaged from the damaged file along with the new one.
  EXPECT_EQ(again.Read("A"), "1");  // what could be read survives
  EXPECT_EQ(again.Read("B"), "2");
}

TEST(SettingsStoreFile, ADamagedFileIsNeverReplacedWithoutACopy) {
  TempFolder temp;
  const auto file = temp.Path() / "settings.conf";
  // A directory where the file should be counts as damaged, and the write must fail rather than
  // remove it and its contents.
  std::filesystem::create_directory(file);  // cannot be read as a file, even by root
  std::filesystem::create_directory(file / "inside");
  SettingsStoreFile unreadable(file);
  ASSERT_TRUE(unreadable.OpenKey("K"));
  EXPECT_TRUE(unreadable.Damaged());
  EXPECT_EQ(unreadable.Read("A"), std::nullopt);
  EXPECT_FALSE(unreadable.Write("A", "1"));
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));

  const auto garbled = temp.Path() / "garbled.conf";
  WriteBytes(garbled, "garbage\n");
  // When the copy cannot be made the write is refused, the damaged file keeps its bytes and the
  // store stays damaged.
  std::filesystem::create_directories(garbled.string() + ".bad/inside");  // no room for the copy
  SettingsStoreFile store(garbled);
  ASSERT_TRUE(store.OpenKey("K"));
  EXPECT_FALSE(store.Write("A", "1"));
  EXPECT_EQ(ReadBytes(garbled), "garbage\n");
  EXPECT_TRUE(store.Damaged());
}

TEST(SettingsStoreFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder temp;
  const auto file = temp.Path() / "settings.conf";
  SettingsStoreFile store(file);
  ASSERT_TRUE(store.OpenKey("K"));
  ASSERT_TRUE(store.Write("A", "1"));
  const std::string before = ReadBytes(file);

  // A full disk: the file size limit cuts the write short.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Ignoring SIGXFSZ turns going over the size limit into a failed write instead of a signal that
  // ends the test.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Far below the 10000-byte value, so the rewritten file cannot be completed.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool written = store.Write("B", std::string(10000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"settings.conf"});
  // The value that failed to be written is not kept in memory either.
  EXPECT_EQ(store.Read("B"), std::nullopt);
}

TEST(SettingsStoreFile, WritesMergeWithOtherInstancesAndSkipUnchangedValues) {
  TempFolder temp;
  const auto file = temp.Path() / "settings.conf";
  SettingsStoreFile first(file);
  SettingsStoreFile second(file);
  ASSERT_TRUE(first.OpenKey("K"));
  ASSERT_TRUE(second.OpenKey("K"));
  ASSERT_TRUE(first.Write("OpenSave", "/a"));
  // The second instance read the file before the first wrote; its write must merge with the file's
  // current contents, not overwrite them with what it saw earlier.
  ASSERT_TRUE(second.Write("Language", "\x01"));  // second read the file before first wrote

  const ino_t inode = Inode(file);
  // Writing the same value again is skipped, which the unchanged inode shows.
  ASSERT_TRUE(first.Write("OpenSave", "/a"));
  EXPECT_EQ(Inode(file), inode) << "an unchanged value rewrote the file";

  SettingsStoreFile third(file);
  ASSERT_TRUE(third.OpenKey("K"));
  EXPECT_EQ(third.Read("OpenSave"), "/a");
  EXPECT_EQ(third.Read("Language"), "\x01");
}

TEST(SettingsStoreFile, ASymbolicLinkStaysALink) {
  TempFolder temp;
  const auto target = temp.Path() / "dotfiles" / "tesmar.conf";
  WriteBytes(target, "[K]\nA=1\n");
  const auto file = temp.Path() / "config" / "settings.conf";
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::create_symlink(target, file);

  SettingsStoreFile store(file);
  ASSERT_TRUE(store.OpenKey("K"));
  ASSERT_TRUE(store.Write("B", "2"));
  // The write goes through the link to its target instead of putting a regular file in the link's
  // place.
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(ReadBytes(target), ReadBytes(file));
  EXPECT_NE(ReadBytes(target).find("\nB=2\n"), std::string::npos);
}

TEST(SettingsStoreFile, LivesInTheUsersConfigurationFolder) {
  // An absolute configuration folder is used as given; a relative, empty or null one falls back to
  // .config under the home folder, and with no home either the path is empty.
  EXPECT_EQ(SettingsFileFor("/x/cfg", "/home/anna"), "/x/cfg/tesmar/settings.conf");
  EXPECT_EQ(SettingsFileFor("relative", "/home/anna"), "/home/anna/.config/tesmar/settings.conf");
  EXPECT_EQ(SettingsFileFor(nullptr, "/home/anna"), "/home/anna/.config/tesmar/settings.conf");
  EXPECT_EQ(SettingsFileFor("", nullptr), "");
  EXPECT_EQ(SettingsFileFor(nullptr, nullptr), "");

  // With an empty path no key opens and nothing is written.
  SettingsStoreFile nowhere{std::filesystem::path()};
  EXPECT_FALSE(nowhere.OpenKey(kKey));
  EXPECT_FALSE(nowhere.Write("A", "1"));
}
