#pragma once

// The settings file
// =================
//
// Where: $XDG_CONFIG_HOME/tesmar/settings.conf, or ~/.config/tesmar/settings.conf when
// XDG_CONFIG_HOME is unset or not an absolute path.
//
// Format: a text file of lines, each ending with a line feed (a carriage return before it is
// dropped; the last line may lack its line feed).
//
//   # a comment               ignored, and not kept when the program rewrites the file
//   [Software\Quelvar\Tesmar]  a key: the value lines that follow belong to this key path,
//                              taken as it stands between the brackets
//   Name=text                  a value: its name, "=", then its text up to the end of the line
//
// Blank lines are ignored. Nothing is trimmed: blanks around "=" belong to the name or the text.
// Names and texts are escaped so that they can hold any byte:
//
//   \\   backslash          \n   line feed          \r   carriage return     \t   tab
//   \xHH any byte, as two hexadecimal digits (the program writes every other control character,
//        0x00..0x1F and 0x7F, this way, and in names also "=", "[" and "#")
//
// Bytes 0x80..0xFF stand as they are, so UTF-8 paths stay readable. Example:
//
//   # Tesmar settings. One value per line: name=text, escaped. Edit only while Tesmar is closed.
//   [Software\Quelvar\Tesmar]
//   Settings=\x01\x01\x01\x01\x01\x06\x01\x01\x01\x01
//   HLColor=122
//   FAQ=1001
//   OpenSave=/home/anna/Motorrad Sitzungen
//   Language=\x01
//
// A file that cannot be read, or that holds a line which is none of the above (a raw control
// character other than tab, a bad escape, a value before the first key, a value named twice in one
// key), or more than 1 MiB, is damaged: the values of the lines that could be read are used, and
// the file stays as it is until a value is written. The first write over a damaged file copies it
// to "settings.conf.bad" (and is refused if that copy fails); the new file then holds the values
// that could be read plus the one written.
//
// Every write reads the file again under a lock on its folder, changes the one value and writes
// the whole file to a temporary file in the same folder, flushes it to the disk and renames it
// over the old one, so a crash leaves either the old file or the new one. Values written by
// another running instance in between are kept. A symbolic link in place of the file is followed:
// the file it points to is replaced, the link stays.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings_store.h"

class Logger;

// The persisted values in a settings file (the Linux back end), in the format above.
class SettingsStoreFile : public SettingsStore {
 public:
  // An empty path gives a store whose key never opens (no home folder to keep settings in).
  explicit SettingsStoreFile(std::filesystem::path file, Logger* logger = nullptr);

  bool OpenKey(const std::string& keyPath) override;
  void CloseKey() override;
  std::optional<std::string> Read(const std::string& name) const override;
  bool Write(const std::string& name, const std::string& text) override;
  bool Damaged() const override { return damaged_; }

  const std::filesystem::path& File() const { return file_; }
  // Where the first write over a damaged file keeps a copy of it (when the file is a symbolic
  // link, the copy goes beside the file the link points to).
  std::filesystem::path BackupFile() const;

  // One key of the file with its values, in file order.
  struct Key {
    std::string path;
    std::vector<std::pair<std::string, std::string>> values;
  };

 private:
  std::filesystem::path file_;
  Logger* logger_;
  std::optional<std::string> keyPath_;
  std::vector<Key> keys_;  // the file as last read or written
  bool damaged_ = false;
};

// The settings file for the given environment values (either may be null): see the top of this
// header. Empty when neither gives a folder.
std::filesystem::path SettingsFileFor(const char* xdgConfigHome, const char* home);
// The settings file of the user running the program.
std::filesystem::path DefaultSettingsFile();
