#include "lang/registry.h"

#include "lang/settings_store.h"

std::optional<std::string> CRegEntry::Text() const {
  if (!registry_->IsOpen()) {
    return std::nullopt;
  }
  return registry_->store_.Read(name_);
}

bool CRegEntry::Write(const std::string& text) {
  if (!registry_->IsOpen()) {
    return false;
  }
  return registry_->store_.Write(name_, text);
}

bool CRegistry::Open(const std::string& keyPath) {
  Close();
  open_ = store_.OpenKey(keyPath);
  return open_;
}

void CRegistry::Close() {
  if (open_) {
    store_.CloseKey();
    open_ = false;
  }
}

bool CRegistry::Damaged() const {
  return open_ && store_.Damaged();
}
