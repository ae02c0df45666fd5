#pragma once

#include <optional>
#include <string>

// Where the persisted values live: named text values under one key path
// ("Software\Quelvar\Tesmar"). Back ends:
// - SettingsStoreFile: a settings file in the user's configuration folder (Linux);
// - SettingsStoreMemory: values in memory only (tests, runs that must not touch the user's file);
// - the Windows registry, which comes with the Windows port. It keeps every value under
//   HKEY_CURRENT_USER, "InstallDir" included: writes under HKEY_LOCAL_MACHINE need administrator
//   rights, so for every other user the settings would silently never persist. It writes a value
//   as a multi-string holding the one text, and reads the first string of a multi-string, a plain
//   string unchanged, or a number as its decimal text.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Opens the key for reading and writing; false when it cannot be opened.
  virtual bool OpenKey(const std::string& keyPath) = 0;
  virtual void CloseKey() = 0;
  // The value's text; nullopt when the value does not exist (or no key is open).
  virtual std::optional<std::string> Read(const std::string& name) const = 0;
  // Replaces the value by the one text, creating it when missing; false when it was not stored.
  virtual bool Write(const std::string& name, const std::string& text) = 0;
  // What is stored could not be read completely (a damaged settings file). Nothing has been lost
  // yet: the caller writes only what a user changed, and the back end keeps a copy of the damaged
  // file before its first write replaces it.
  virtual bool Damaged() const = 0;
};
