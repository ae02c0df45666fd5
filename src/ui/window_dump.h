#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The automation mode's dump of a window: a line for its caption (id "caption", kind "window"),
// then one line per visible control that has a control id, in the window's order:
//   <window class> TAB <control id> TAB <kind> TAB <enabled 0|1> TAB <checked 0|1|-> TAB <text>
// A combo box adds a line "<id>.items" of kind "list" with its items separated by "|".
QStringList DumpControls(QWidget* window);

// A text on one dump line: carriage return, line feed and tab written as \r, \n and \t.
QString DumpEscape(const QString& text);

// The visible control with this id in the window (its shown page included), or null.
QWidget* FindControl(QWidget* window, const QString& id);
