/*
 * Maps each window kind to the fixed name a window dump gives it, by a linear search of a constant
 * table.
 */
#include "ui/window_names.h"

namespace {

struct WindowName {
  WindowKind kind;
  const char* name;
};

constexpr WindowName kWindowNames[] = {
    {WindowKind::Main, "MainWindow"},
    {WindowKind::About, "AboutWindow"},
    {WindowKind::Models, "ModelsWindow"},
    {WindowKind::CablePicture, "CablePictureWindow"},
    {WindowKind::Settings, "SettingsWindow"},
    {WindowKind::PolledLivePage, "PolledLivePage"},
    {WindowKind::FreezeFramePage, "FreezeFramePage"},
    {WindowKind::ErrorCounterPage, "ErrorCounterPage"},
    {WindowKind::ItemListLivePage, "ItemListLivePage"},
    {WindowKind::ItemListCodesPage, "ItemListCodesPage"},
    {WindowKind::AbsPage, "AbsPage"},
    {WindowKind::ActiveTestPage, "ActiveTestPage"},
};

}  // namespace

const char* WindowDumpName(WindowKind kind) {
  for (const WindowName& entry : kWindowNames) {
    if (entry.kind == kind) {
      return entry.name;
    }
  }
  // A kind with no table entry gets an empty name rather than null, so a caller can build a string
  // from the result.
  return "";
}
