#pragma once

#include <optional>
#include <string>
#include <utility>

class SettingsStore;
class CRegistry;

// One value under the key that a CRegistry holds open. While the key is not open every read
// finds nothing (the caller keeps its default) and every write is skipped.
class CRegEntry {
 public:
  bool Exists() const { return Text().has_value(); }
  // The value as text; nullopt when it does not exist.
  std::optional<std::string> Text() const;
  // Replaces the value by a list holding this one text (created when missing): the clear and the
  // append in one step, so a crash never leaves the value empty. False when it was not stored.
  bool Write(const std::string& text);

 private:
  friend class CRegistry;
  CRegEntry(CRegistry& registry, std::string name) : registry_(&registry), name_(std::move(name)) {}

  CRegistry* registry_;
  std::string name_;
};

// A key of the settings store, open for reading and writing from Open until Close or the end of
// the object's life.
class CRegistry {
 public:
  explicit CRegistry(SettingsStore& store) : store_(store) {}
  ~CRegistry() { Close(); }
  CRegistry(const CRegistry&) = delete;
  CRegistry& operator=(const CRegistry&) = delete;

  bool Open(const std::string& keyPath);
  void Close();
  bool IsOpen() const { return open_; }
  // The store's values could not all be read (see SettingsStore::Damaged).
  bool Damaged() const;

  CRegEntry Entry(std::string name) { return CRegEntry(*this, std::move(name)); }

 private:
  friend class CRegEntry;

  SettingsStore& store_;
  bool open_ = false;
};
