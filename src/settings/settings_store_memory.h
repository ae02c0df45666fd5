#pragma once

#include <map>
#include <optional>
#include <string>

#include "settings/settings_store.h"

// Persisted values held in memory only: for tests, and for runs that must leave the user's
// settings alone. The public fields let a caller look at or prepare what is stored.
class SettingsStoreMemory : public SettingsStore {
 public:
  bool OpenKey(const std::string& keyPath) override {
    openKey_ = openable ? std::optional<std::string>(keyPath) : std::nullopt;
    return openKey_.has_value();
  }
  void CloseKey() override { openKey_.reset(); }

  std::optional<std::string> Read(const std::string& name) const override {
    if (!openKey_) {
      return std::nullopt;
    }
    const auto key = keys.find(*openKey_);
    if (key == keys.end()) {
      return std::nullopt;
    }
    const auto value = key->second.find(name);
    return value == key->second.end() ? std::nullopt : std::optional<std::string>(value->second);
  }

  bool Write(const std::string& name, const std::string& text) override {
    if (!openKey_ || !writable) {
      return false;
    }
    keys[*openKey_][name] = text;
    ++writeCount;
    damaged = false;  // what was there has been replaced
    return true;
  }

  bool Damaged() const override { return damaged; }

  // key path -> value name -> text
  std::map<std::string, std::map<std::string, std::string>> keys;
  bool openable = true;
  bool writable = true;
  bool damaged = false;
  int writeCount = 0;

 private:
  std::optional<std::string> openKey_;
};
