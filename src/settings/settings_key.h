#pragma once

#include <optional>
#include <string>
#include <utility>

class SettingsStore;
class SettingsKey;

// One value under the key that a SettingsKey holds open. While the key is not open every read
// finds nothing (the caller keeps its default) and every write is skipped.
class SettingsValue {
 public:
  bool Exists() const { return Text().has_value(); }
  // The value as text; nullopt when it does not exist.
  std::optional<std::string> Text() const;
  // Replaces the value by a list holding this one text (created when missing): the clear and the
  // append in one step, so a crash never leaves the value empty. False when it was not stored.
  bool Write(const std::string& text);

 private:
  friend class SettingsKey;
  SettingsValue(SettingsKey& key, std::string name) : key_(&key), name_(std::move(name)) {}

  SettingsKey* key_;
  std::string name_;
};

// A key of the settings store, open for reading and writing from Open until Close or the end of
// the object's life.
class SettingsKey {
 public:
  explicit SettingsKey(SettingsStore& store) : store_(store) {}
  ~SettingsKey() { Close(); }
  SettingsKey(const SettingsKey&) = delete;
  SettingsKey& operator=(const SettingsKey&) = delete;

  bool Open(const std::string& keyPath);
  void Close();
  bool IsOpen() const { return open_; }
  // The store's values could not all be read (see SettingsStore::Damaged).
  bool Damaged() const;

  SettingsValue Entry(std::string name) { return SettingsValue(*this, std::move(name)); }

 private:
  friend class SettingsValue;

  SettingsStore& store_;
  bool open_ = false;
};
