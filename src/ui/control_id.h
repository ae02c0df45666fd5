#pragma once

#include <QString>
#include <string>

#include "ui/window_names.h"

class QWidget;

// Names the views give their widgets, for the automation mode's "click 6" and "dump": the
// control id a script clicks by ("6", or "1341.value" for a part of a control), the kind of
// control a dump line shows, and the window or page a control belongs to.

// Sets the control id; kind is one of button, label, edit, combo, check, tab, slider, picture,
// link (empty: taken from the widget's type). pictureText is what a dump shows for a picture.
void SetControlId(QWidget* widget, const QString& id, const QString& kind = {},
                  const QString& pictureText = {});
QString ControlIdOf(const QWidget* widget);
QString ControlKindOf(const QWidget* widget);
QString PictureTextOf(const QWidget* widget);

// Marks a window or page view with its kind; its dump lines carry the kind's name.
void SetWindowClass(QWidget* widget, WindowKind kind);
// The dump name of the nearest window or page that has one.
QString WindowClassOf(const QWidget* widget);

// A text of the text store for a widget: UTF-8 in; the "\n\r", "\r\n" and "\r" line breaks the
// texts carry come out as plain line breaks.
QString DisplayText(const std::string& text);
// As it is, line breaks and all (window titles and list items have none).
inline QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
