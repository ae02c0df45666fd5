/*
 * Builds the program's single dark palette from the shared colour constants and installs it, with
 * the Fusion style, on the whole application. DarkPalette first sets the roles for every colour
 * group. It then sets the bevel and frame roles to shades of the button colour. Last, it overrides
 * a few roles for the Disabled group only, so disabled text and fields read grey. ApplyDarkTheme
 * sets the style before the palette.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QStyleFactory>

// A default-constructed palette supplies every role not set here. setColor without a group writes
// all groups at once, so the Disabled lines below must come after the general ones or they would
// be overwritten.
QPalette DarkPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, kWindowColor);
  palette.setColor(QPalette::WindowText, kTextColor);
  palette.setColor(QPalette::Base, kBaseColor);
  palette.setColor(QPalette::AlternateBase, kAlternateBaseColor);
  palette.setColor(QPalette::ToolTipBase, kButtonColor);
  palette.setColor(QPalette::ToolTipText, kTextColor);
  palette.setColor(QPalette::PlaceholderText, kDisabledTextColor);
  palette.setColor(QPalette::Text, kTextColor);
  palette.setColor(QPalette::Button, kButtonColor);
  palette.setColor(QPalette::ButtonText, kTextColor);
  palette.setColor(QPalette::BrightText, QColor(255, 80, 80));
  palette.setColor(QPalette::Link, kLinkColor);
  palette.setColor(QPalette::LinkVisited, kLinkColor.darker(120));
  palette.setColor(QPalette::Highlight, kHighlightColor);
  palette.setColor(QPalette::HighlightedText, kTextColor);
  // Fusion draws bevels and frames from these; left at the light defaults they glow on dark panels.
  palette.setColor(QPalette::Light, kButtonColor.lighter(150));
  palette.setColor(QPalette::Midlight, kButtonColor.lighter(125));
  palette.setColor(QPalette::Mid, kButtonColor.darker(130));
  palette.setColor(QPalette::Dark, kButtonColor.darker(160));
  palette.setColor(QPalette::Shadow, QColor(10, 10, 10));

  // These entries change only the Disabled group. Base and Button take the window colour, so a
  // disabled field or button sinks into the panel behind it.
  palette.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledTextColor);
  palette.setColor(QPalette::Disabled, QPalette::Text, kDisabledTextColor);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledTextColor);
  palette.setColor(QPalette::Disabled, QPalette::Base, kWindowColor);
  palette.setColor(QPalette::Disabled, QPalette::Button, kWindowColor);
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(70, 70, 70));
  palette.setColor(QPalette::Disabled, QPalette::HighlightedText, kDisabledTextColor);
  return palette;
}

void ApplyDarkTheme(QApplication& app) {
  app.setStyle(QStyleFactory::create("Fusion"));
  // Fusion reads the palette when it polishes a widget, so the palette follows the style.
  app.setPalette(DarkPalette());
}
