#pragma once

// The kinds of window and page the views show. A window dump names each by the logic class it
// shows; scripts and their expected dumps match on these names, so they stay as they are.
enum class WindowKind {
  Main,
  About,
  Models,
  CablePicture,
  Settings,
  PolledLivePage,
  FreezeFramePage,
  ErrorCounterPage,
  ItemListLivePage,
  ItemListCodesPage,
  AbsPage,
  ActiveTestPage,
};

// The name a window dump gives the kind ("MainWindow", "PolledLivePage").
const char* WindowDumpName(WindowKind kind);
