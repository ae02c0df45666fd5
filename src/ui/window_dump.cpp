/*
 * Turns a window's widget tree into the tab-separated lines of the automation dump, and finds a
 * control by its control id. Visit walks the tree and calls back for each visible widget that has
 * an id. DumpControls writes a caption line, then one line per callback, plus an items line for
 * each combo box. FindControl uses the same walk but keeps only the first match. TextOf picks the
 * text a widget shows from its concrete type, trying picture text before anything else.
 */
#include "ui/window_dump.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QWidget>
#include <functional>

#include "ui/control_id.h"
#include "ui/live_text.h"

namespace {

// Every visible widget under the window with a control id, depth first in creation order.
void Visit(QWidget* window, QWidget* widget, const std::function<void(QWidget*)>& visit) {
  // A child that is its own top-level window, or is hidden relative to this window, is skipped
  // with its whole subtree, so a page that is not shown adds nothing. A visible widget without an
  // id is still descended into.
  for (QObject* child : widget->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w == nullptr || w->isWindow() || !w->isVisibleTo(window)) {
      continue;
    }
    if (!ControlIdOf(w).isEmpty()) {
      visit(w);
    }
    Visit(window, w, visit);
  }
}

QString TextOf(QWidget* w) {
  // Picture text takes precedence over the widget's type, so any widget with it set is dumped by
  // that text whatever class it is.
  if (!PictureTextOf(w).isEmpty()) {
    return PictureTextOf(w);
  }
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    return button->text();
  }
  if (auto* label = qobject_cast<QLabel*>(w)) {
    return label->text();
  }
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    return edit->text();
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    return combo->currentText();
  }
  if (auto* live = qobject_cast<LiveText*>(w)) {
    return live->Text();
  }
  if (auto* slider = qobject_cast<QSlider*>(w)) {
    return QString::number(slider->value());
  }
  if (auto* tabs = qobject_cast<QTabBar*>(w)) {
    // The labels without the blanks the view pads them with; the selected one in brackets.
    QStringList labels;
    for (int i = 0; i < tabs->count(); ++i) {
      const QString label = tabs->tabText(i).trimmed();
      labels << (i == tabs->currentIndex() ? "[" + label + "]" : label);
    }
    return labels.join('|');
  }
  return {};
}

QString Line(const QString& windowClass, const QString& id, const QString& kind, bool enabled,
             const QString& checked, const QString& text) {
  // Only the text field is escaped, so a tab or line break inside it cannot split the line into
  // extra fields.
  return QStringList{windowClass, id, kind, enabled ? "1" : "0", checked, DumpEscape(text)}.join(
      '\t');
}

}  // namespace

QString DumpEscape(const QString& text) {
  QString out = text;
  out.replace('\r', "\\r");
  out.replace('\n', "\\n");
  out.replace('\t', "\\t");
  return out;
}

QStringList DumpControls(QWidget* window) {
  QStringList lines;
  lines << Line(WindowClassOf(window), "caption", "window", window->isEnabled(), "-",
                window->windowTitle());
  Visit(window, window, [&](QWidget* w) {
    const QString windowClass = WindowClassOf(w);
    const QString id = ControlIdOf(w);
    QString checked = "-";
    // Only a checkable button gets 0 or 1; every other control, including an uncheckable button,
    // keeps "-".
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
      checked = button->isChecked() ? "1" : "0";
    }
    lines << Line(windowClass, id, ControlKindOf(w), w->isEnabled(), checked, TextOf(w));
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      QStringList items;
      for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
      }
      lines << Line(windowClass, id + ".items", "list", w->isEnabled(), "-", items.join('|'));
    }
  });
  return lines;
}

QWidget* FindControl(QWidget* window, const QString& id) {
  QWidget* found = nullptr;
  Visit(window, window, [&](QWidget* w) {
    // The walk still visits the rest of the tree after a match; the null check keeps the first
    // match in visit order.
    if (found == nullptr && ControlIdOf(w) == id) {
      found = w;
    }
  });
  return found;
}
