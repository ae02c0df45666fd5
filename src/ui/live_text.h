#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A value or unit text of a live page: painted in its own colour on the page's ground, at a fixed
// size, so a new value repaints just this rectangle and never touches the layout or a palette.
class LiveText : public QWidget {
  Q_OBJECT

 public:
  // `widest` is the longest text it must hold; the size is fixed from it.
  LiveText(QWidget* parent, const QString& widest, Qt::Alignment alignment);

  void SetText(const QString& text);
  void SetColour(const QColor& colour);
  const QString& Text() const { return text_; }
  const QColor& Colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor colour_{Qt::white};
  Qt::Alignment alignment_;
};
