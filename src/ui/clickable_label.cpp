/*
 * Turns a label into a link: link colour, underline and pointing hand; a left-button release
 * inside it, or Space, Return or Enter while it has focus, emits clicked.
 */
#include "ui/clickable_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  // Strong focus lets Tab and a click reach it, so the key presses below can work.
  setFocusPolicy(Qt::StrongFocus);
  setForegroundRole(QPalette::Link);
  QFont linkFont = font();
  linkFont.setUnderline(true);
  setFont(linkFont);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the label emits nothing, as a button ignores a press dragged away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    click();
  }
  QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QLabel::keyPressEvent(event);
}
