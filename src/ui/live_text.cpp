#include "ui/live_text.h"

#include <QPainter>

namespace {
constexpr int kPadding = 4;  // on either side of the text
}  // namespace

LiveText::LiveText(QWidget* parent, const QString& widest, Qt::Alignment alignment)
    : QWidget(parent), alignment_(alignment | Qt::AlignVCenter) {
  // Paints every pixel itself: nothing behind it is repainted with it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  const QFontMetrics metrics = fontMetrics();
  setFixedSize(metrics.horizontalAdvance(widest) + 2 * kPadding, metrics.height() + 4);
}

void LiveText::SetText(const QString& text) {
  if (text != text_) {
    text_ = text;
    update();
  }
}

void LiveText::SetColour(const QColor& colour) {
  if (colour != colour_) {
    colour_ = colour;
    update();
  }
}

void LiveText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(backgroundRole()));
  painter.setPen(colour_);
  painter.drawText(rect().adjusted(kPadding, 0, -kPadding, 0), static_cast<int>(alignment_), text_);
}
