/*
 * Keeps automation names on widgets as dynamic Qt properties (control id, kind, picture text and
 * window class) and reads them back. The kind falls back to one derived from the widget's type,
 * and the window class is found by walking up the parents.
 */
#include "ui/control_id.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kIdProperty[] = "tesmarControlId";
constexpr char kKindProperty[] = "tesmarControlKind";
constexpr char kPictureProperty[] = "tesmarPictureText";
constexpr char kClassProperty[] = "tesmarWindowClass";

}  // namespace

void SetControlId(QWidget* widget, const QString& id, const QString& kind,
                  const QString& pictureText) {
  widget->setProperty(kIdProperty, id);
  // Empty kind or picture text leave any value set earlier in place.
  if (!kind.isEmpty()) {
    widget->setProperty(kKindProperty, kind);
  }
  if (!pictureText.isEmpty()) {
    widget->setProperty(kPictureProperty, pictureText);
  }
}

QString ControlIdOf(const QWidget* widget) {
  return widget->property(kIdProperty).toString();
}

QString ControlKindOf(const QWidget* widget) {
  const QString kind = widget->property(kKindProperty).toString();
  if (!kind.isEmpty()) {
    return kind;
  }
  // Checkable buttons are reported as check, others as button; any widget none of the tests match
  // is a label.
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return button->isCheckable() ? "check" : "button";
  }
  if (qobject_cast<const QLineEdit*>(widget) != nullptr) {
    return "edit";
  }
  if (qobject_cast<const QComboBox*>(widget) != nullptr) {
    return "combo";
  }
  if (qobject_cast<const QTabBar*>(widget) != nullptr) {
    return "tab";
  }
  if (qobject_cast<const QSlider*>(widget) != nullptr) {
    return "slider";
  }
  return "label";
}

QString PictureTextOf(const QWidget* widget) {
  return widget->property(kPictureProperty).toString();
}

void SetWindowClass(QWidget* widget, WindowKind kind) {
  widget->setProperty(kClassProperty, QString::fromLatin1(WindowDumpName(kind)));
}

QString WindowClassOf(const QWidget* widget) {
  // Walks up to the nearest widget marked with a class, so a cell inside a page reports the page's
  // name; empty if none is marked.
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const QString name = w->property(kClassProperty).toString();
    if (!name.isEmpty()) {
      return name;
    }
  }
  return {};
}

QString DisplayText(const std::string& text) {
  QString out = Utf8(text);
  // Pairs are merged before a lone carriage return becomes a break, so "a\r\nb" gives one break,
  // not two.
  out.replace("\n\r", "\n");
  out.replace("\r\n", "\n");
  out.replace('\r', '\n');
  return out;
}
