#pragma once

#include <QColor>
#include <QPalette>

class QApplication;

// The program's dark look: the Fusion style with one dark palette, and the few colours the views
// share beyond the palette. Views take their colours from here, never from style sheets.

// Window and panel colours of the palette.
constexpr QColor kWindowColor{43, 43, 43};
constexpr QColor kBaseColor{30, 30, 30};
constexpr QColor kAlternateBaseColor{38, 38, 38};
constexpr QColor kButtonColor{53, 53, 53};
constexpr QColor kTextColor{255, 255, 255};
constexpr QColor kDisabledTextColor{128, 128, 128};
constexpr QColor kHighlightColor{42, 110, 180};
constexpr QColor kLinkColor{110, 170, 235};

// A live value or field value: white on the dark panels.
constexpr QColor kValueTextColor{255, 255, 255};
// A parameter row that is not ticked for polling.
constexpr QColor kUntickedRowColor{80, 80, 80};

QPalette DarkPalette();

// Fusion style and the dark palette for the whole program; call once after creating the app.
void ApplyDarkTheme(QApplication& app);
