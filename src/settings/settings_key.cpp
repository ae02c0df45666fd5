/*
 * Routes each SettingsValue read and write through its SettingsKey's open state to the store, so
 * nothing reaches the store unless the key opened successfully.
 */
#include "settings/settings_key.h"

#include "settings/settings_store.h"

std::optional<std::string> SettingsValue::Text() const {
  if (!key_->IsOpen()) {
    return std::nullopt;
  }
  return key_->store_.Read(name_);
}

bool SettingsValue::Write(const std::string& text) {
  if (!key_->IsOpen()) {
    return false;
  }
  return key_->store_.Write(name_, text);
}

bool SettingsKey::Open(const std::string& keyPath) {
  Close();
  open_ = store_.OpenKey(keyPath);
  return open_;
}

void SettingsKey::Close() {
  if (open_) {
    store_.CloseKey();
    open_ = false;
  }
}

// A key that is not open never reports damage, whatever the store holds.
bool SettingsKey::Damaged() const {
  return open_ && store_.Damaged();
}
