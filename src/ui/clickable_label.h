#pragma once

#include <QLabel>

// A text that acts as a link: the pointing hand, the palette's link colour, underlined, and a
// click (mouse or keyboard) that the view forwards to its logic.
class ClickableLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickableLabel(QWidget* parent = nullptr);

 public slots:
  // As a mouse click does (also what the automation mode's "click" calls).
  void click() { emit clicked(); }

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
