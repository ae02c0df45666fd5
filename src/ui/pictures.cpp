#include "ui/pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QString>
#include <QtMath>
#include <cmath>

namespace {

constexpr QSize kLogoSize{180, 48};
constexpr QSize kSmallPictureSize{40, 30};
constexpr QSize kConnectionSize{600, 400};

constexpr QColor kAccent{61, 143, 217};
constexpr QColor kAccentDark{28, 86, 148};
constexpr QColor kLabelText{225, 230, 236};
constexpr QColor kLeaderLine{150, 160, 172};
constexpr QColor kCableColor{27, 29, 33};
constexpr QColor kRubberColor{40, 43, 48};
constexpr QColor kContactLight{238, 208, 128};
constexpr QColor kContactDark{140, 104, 38};
// The module's own plug, and the moulded ends of the adapter cables.
constexpr QColor kModulePlugColor{222, 216, 196};
constexpr QColor kAdapterColor{62, 65, 71};

// How the pins of a connector face are laid out.
enum class FaceShape {
  kGrid,       // rectangular housing, rows x columns
  kOval,       // one row in a rounded housing
  kTrapezoid,  // two rows in a wider-at-the-top housing, like a 16-pin car socket
  kRound,      // pins on a ring, perhaps one in the centre
};

struct ConnectorLayout {
  FaceShape shape = FaceShape::kGrid;
  int rows = 1;
  int columns = 1;  // pins per row; on a round face the pins on the ring
  bool centrePin = false;
  QColor housing;
};

// One connection picture: which cable, and the vehicle connector at its end.
struct ConnectionLayout {
  const char* cableName;  // nullptr: the module's plug goes straight into the vehicle
  QColor tagColor;
  ConnectorLayout vehicle;
};

constexpr ConnectorLayout kModulePlug{FaceShape::kGrid, 2, 3, false, kModulePlugColor};

constexpr ConnectionLayout kConnections[kConnectionPictureCount] = {
    {nullptr, QColor(), {FaceShape::kGrid, 2, 3, false, QColor(30, 31, 34)}},
    {"C1", QColor(235, 130, 40), {FaceShape::kGrid, 2, 2, false, QColor(30, 31, 34)}},
    {"C2", QColor(236, 200, 50), {FaceShape::kGrid, 1, 3, false, QColor(150, 153, 158)}},
    {"C3", QColor(70, 180, 95), {FaceShape::kRound, 1, 6, true, QColor(30, 31, 34)}},
    {"C4", QColor(70, 150, 230), {FaceShape::kTrapezoid, 2, 8, false, QColor(30, 31, 34)}},
    {"C5", QColor(160, 105, 215), {FaceShape::kOval, 1, 4, false, QColor(42, 92, 64)}},
    {"C6", QColor(220, 75, 70), {FaceShape::kRound, 1, 3, false, QColor(38, 66, 112)}},
};

QFont PictureFont(int pixelSize, QFont::Weight weight) {
  QFont font;
  font.setFamilies({"Segoe UI", "DejaVu Sans", "Liberation Sans", "Arial"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

QImage NewCanvas(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void BeginPainting(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A top-lit fill for a flat body of the given colour.
QLinearGradient BodyGradient(const QRectF& r, const QColor& color) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, color.lighter(135));
  g.setColorAt(0.45, color);
  g.setColorAt(1.0, color.darker(150));
  return g;
}

// A fill for a round body seen from the side: light band along the upper third.
QLinearGradient CylinderGradient(const QRectF& r, const QColor& color) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, color.darker(140));
  g.setColorAt(0.3, color.lighter(160));
  g.setColorAt(0.55, color);
  g.setColorAt(1.0, color.darker(200));
  return g;
}

// ---- Connection picture pieces ------------------------------------------------------------

void DrawBackdrop(QPainter& p, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, QColor(44, 48, 54));
  g.setColorAt(1.0, QColor(28, 30, 34));
  p.fillRect(r, g);
  // A faint drawing-board grid.
  p.setPen(QPen(QColor(255, 255, 255, 9), 1));
  for (qreal x = 20.5; x < r.right(); x += 20) {
    p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
  }
  for (qreal y = 20.5; y < r.bottom(); y += 20) {
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
  }
}

QFont LabelFont() {
  return PictureFont(13, QFont::DemiBold);
}

qreal LabelWidth(const QString& text) {
  return QFontMetricsF(LabelFont()).horizontalAdvance(text) + 2;
}

// A part's name with a thin leader line to the part, above or below it.
void DrawLabel(QPainter& p, const QString& text, QPointF textCentre, QPointF target) {
  QFont font = LabelFont();
  QRectF box(0, 0, LabelWidth(text), QFontMetricsF(font).height());
  box.moveCenter(textCentre);
  QPointF start(textCentre.x(), target.y() > box.bottom() ? box.bottom() + 3 : box.top() - 3);
  p.setPen(QPen(kLeaderLine, 1));
  p.drawLine(start, target);
  p.setPen(Qt::NoPen);
  p.setBrush(kLeaderLine);
  p.drawEllipse(target, 2.2, 2.2);
  p.setFont(font);
  p.setPen(kLabelText);
  p.drawText(box, Qt::AlignCenter, text);
}

// A round cable along a path: dark core, a soft highlight along its upper side.
void DrawCable(QPainter& p, const QPainterPath& path, qreal width, const QColor& color) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 0, 0, 70), width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path.translated(0, 2));
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setPen(QPen(color.lighter(260), width * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path.translated(0, -width * 0.22));
}

// The vehicle's wiring loom behind its connector: a ribbed sleeve.
void DrawHarness(QPainter& p, const QPainterPath& path) {
  DrawCable(p, path, 13, QColor(24, 25, 28));
  QPen ribs(QColor(70, 74, 80), 13, Qt::CustomDashLine, Qt::FlatCap);
  ribs.setDashPattern({0.14, 0.3});
  p.setPen(ribs);
  p.drawPath(path);
}

void DrawLaptop(QPainter& p, const QRectF& r) {
  // Lid and screen.
  QRectF lid(r.left() + 10, r.top(), r.width() - 20, r.height() * 0.84);
  p.setPen(QPen(QColor(110, 118, 128), 1.2));
  p.setBrush(QColor(20, 22, 25));
  p.drawRoundedRect(lid, 6, 6);
  QRectF screen = lid.adjusted(6, 6, -6, -8);
  QLinearGradient glass(screen.topLeft(), screen.bottomRight());
  glass.setColorAt(0.0, QColor(30, 44, 62));
  glass.setColorAt(1.0, QColor(18, 24, 34));
  p.setPen(Qt::NoPen);
  p.setBrush(glass);
  p.drawRect(screen);
  // A small picture of the program on it: a title bar, value rows and a trace.
  p.setBrush(QColor(43, 43, 43));
  p.drawRect(QRectF(screen.left(), screen.top(), screen.width(), 7));
  p.setBrush(kAccent);
  p.drawRect(QRectF(screen.left() + 3, screen.top() + 2, 14, 3));
  for (int row = 0; row < 4; ++row) {
    qreal y = screen.top() + 12 + row * 7;
    p.setBrush(QColor(80, 80, 80));
    p.drawRect(QRectF(screen.left() + 4, y, screen.width() * 0.32, 3));
    p.setBrush(QColor(235, 238, 242));
    p.drawRect(QRectF(screen.left() + 6 + screen.width() * 0.32, y, screen.width() * 0.12, 3));
  }
  QPainterPath trace;
  qreal baseY = screen.bottom() - 8;
  trace.moveTo(screen.left() + screen.width() * 0.55, baseY);
  for (int i = 1; i <= 8; ++i) {
    qreal x = screen.left() + screen.width() * (0.55 + 0.05 * i);
    trace.lineTo(x, baseY - 4 - 10 * std::abs(std::sin(i * 1.3)));
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(90, 200, 120), 1.4));
  p.drawPath(trace);
  // Base, seen from the front.
  QPolygonF base;
  qreal top = lid.bottom();
  base << QPointF(lid.left() - 2, top) << QPointF(lid.right() + 2, top)
       << QPointF(r.right(), r.bottom() - 3) << QPointF(r.left(), r.bottom() - 3);
  QLinearGradient metal(QPointF(0, top), QPointF(0, r.bottom()));
  metal.setColorAt(0.0, QColor(168, 174, 182));
  metal.setColorAt(1.0, QColor(98, 104, 112));
  p.setPen(QPen(QColor(70, 75, 82), 1));
  p.setBrush(metal);
  p.drawPolygon(base);
  p.setBrush(QColor(60, 64, 70));
  p.drawRoundedRect(QRectF(r.left(), r.bottom() - 4, r.width(), 4), 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(80, 86, 94));
  p.drawRoundedRect(QRectF(r.center().x() - 12, r.bottom() - 4, 24, 2), 1, 1);
}

// The interface module: a small case with its name plate and status lamp. The USB cable enters
// at the left, the lead to its plug leaves at the right.
void DrawModule(QPainter& p, const QRectF& r) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 80));
  p.drawRoundedRect(r.translated(0, 4), 10, 10);
  QLinearGradient shell(r.topLeft(), r.bottomLeft());
  shell.setColorAt(0.0, QColor(88, 100, 114));
  shell.setColorAt(0.12, QColor(66, 76, 88));
  shell.setColorAt(1.0, QColor(36, 41, 48));
  p.setPen(QPen(QColor(118, 132, 148), 1.2));
  p.setBrush(shell);
  p.drawRoundedRect(r, 10, 10);
  // Parting line of the two shells.
  p.setPen(QPen(QColor(25, 28, 33), 1));
  p.drawLine(QPointF(r.left() + 4, r.top() + r.height() * 0.62),
             QPointF(r.right() - 4, r.top() + r.height() * 0.62));
  // Name plate.
  QRectF plate(r.left() + 12, r.top() + 9, r.width() * 0.58, r.height() * 0.36);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(22, 25, 30));
  p.drawRoundedRect(plate, 4, 4);
  p.setBrush(kAccent);
  p.drawRect(QRectF(plate.left(), plate.bottom() - 2, plate.width(), 2));
  p.setFont(PictureFont(qRound(plate.height() * 0.55), QFont::Bold));
  p.setPen(QColor(240, 244, 248));
  p.drawText(plate.adjusted(0, 0, 0, -2), Qt::AlignCenter, "Tesmar");
  // Status lamp with its glow.
  QPointF lamp(r.right() - 16, plate.center().y());
  QRadialGradient glow(lamp, 9);
  glow.setColorAt(0.0, QColor(120, 255, 150, 150));
  glow.setColorAt(1.0, QColor(120, 255, 150, 0));
  p.setBrush(glow);
  p.drawEllipse(lamp, 9, 9);
  p.setBrush(QColor(90, 230, 120));
  p.setPen(QPen(QColor(20, 60, 30), 1));
  p.drawEllipse(lamp, 3.2, 3.2);
  // Grip ribs on the lower shell.
  p.setPen(QPen(QColor(30, 34, 40), 1.4));
  for (int i = 0; i < 5; ++i) {
    qreal x = r.left() + 16 + i * 7;
    p.drawLine(QPointF(x, r.bottom() - 12), QPointF(x, r.bottom() - 6));
  }
}

// A cable boot: tapers from a connector body (at `from`) down to the cable (at `to`).
void DrawBoot(QPainter& p, QPointF from, QPointF to, qreal fromHeight, qreal toHeight) {
  QPolygonF boot;
  boot << QPointF(from.x(), from.y() - fromHeight / 2) << QPointF(to.x(), to.y() - toHeight / 2)
       << QPointF(to.x(), to.y() + toHeight / 2) << QPointF(from.x(), from.y() + fromHeight / 2);
  QRectF bounds = boot.boundingRect();
  p.setPen(QPen(QColor(14, 15, 17), 1));
  p.setBrush(CylinderGradient(bounds, kRubberColor));
  p.drawPolygon(boot);
  p.setPen(QPen(QColor(16, 17, 19), 1.2));
  for (int i = 1; i <= 3; ++i) {
    qreal t = i / 4.0;
    qreal x = from.x() + (to.x() - from.x()) * t;
    qreal h = fromHeight + (toHeight - fromHeight) * t;
    p.drawLine(QPointF(x, from.y() - h / 2 + 1), QPointF(x, from.y() + h / 2 - 1));
  }
}

// Height of a connector body seen from the side, from its face.
qreal SideHeight(const ConnectorLayout& layout) {
  switch (layout.shape) {
    case FaceShape::kGrid:
      return 18 + layout.rows * 9;
    case FaceShape::kOval:
      return 22;
    case FaceShape::kTrapezoid:
      return 40;
    case FaceShape::kRound:
      return 38;
  }
  return 30;
}

// A connector body seen from the side. `mateLeft`: its mating face is its left end (a socket on
// the vehicle side); otherwise its right end (a plug). Returns the body's rectangle.
QRectF DrawConnectorSide(QPainter& p, QPointF mateCentre, qreal length,
                         const ConnectorLayout& layout, const QColor& housing, bool mateLeft,
                         const QColor& band = QColor()) {
  qreal h = SideHeight(layout);
  QRectF body(mateLeft ? mateCentre.x() : mateCentre.x() - length, mateCentre.y() - h / 2, length,
              h);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 70));
  p.drawRoundedRect(body.translated(0, 3), 3, 3);

  QColor edge = housing.lightness() > 128 ? housing.darker(170) : housing.lighter(170);
  p.setPen(QPen(edge, 1));
  if (layout.shape == FaceShape::kRound) {
    p.setBrush(CylinderGradient(body, housing));
    p.drawRoundedRect(body, 2, 2);
    // Knurled coupling ring at the mating end.
    QRectF ring(mateLeft ? body.left() : body.right() - length * 0.42, body.top() - 2,
                length * 0.42, h + 4);
    p.setBrush(CylinderGradient(ring, housing.lighter(125)));
    p.drawRoundedRect(ring, 2, 2);
    p.setPen(QPen(housing.darker(180), 1));
    for (qreal x = ring.left() + 3; x < ring.right() - 1; x += 3) {
      p.drawLine(QPointF(x, ring.top() + 2), QPointF(x, ring.bottom() - 2));
    }
  } else {
    p.setBrush(BodyGradient(body, housing));
    qreal radius = layout.shape == FaceShape::kOval ? h / 2 : 3;
    p.drawRoundedRect(body, radius, radius);
    // Latch: a hooked arm on a plug, a ramp on a socket.
    QPainterPath latch;
    if (mateLeft) {
      qreal x = body.left() + length * 0.18;
      latch.moveTo(x, body.top());
      latch.lineTo(x + 4, body.top() - 5);
      latch.lineTo(x + 12, body.top() - 5);
      latch.lineTo(x + 12, body.top());
    } else {
      qreal x0 = body.left() + length * 0.15;
      latch.moveTo(x0, body.top());
      latch.lineTo(x0, body.top() - 4);
      latch.lineTo(body.right() + 4, body.top() - 4);
      latch.lineTo(body.right() + 4, body.top() + 1);
      latch.lineTo(body.right() + 1, body.top() + 1);
      latch.lineTo(body.right() + 1, body.top() - 1);
      latch.lineTo(x0 + 6, body.top() - 1);
      latch.lineTo(x0 + 6, body.top());
    }
    p.setBrush(housing.lightness() > 128 ? housing.darker(115) : housing.lighter(120));
    p.drawPath(latch);
    // Moulded grip lines.
    p.setPen(QPen(housing.darker(150), 1));
    qreal gx = mateLeft ? body.right() - 12 : body.left() + 5;
    for (int i = 0; i < 3; ++i) {
      p.drawLine(QPointF(gx + i * 3, body.top() + 4), QPointF(gx + i * 3, body.bottom() - 4));
    }
  }
  if (band.isValid()) {
    // Colour band of the adapter cable, next to its boot.
    QRectF stripe(mateLeft ? body.right() - 7 : body.left() + 2, body.top(), 5, h);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(stripe);
  }
  return body;
}

// The printed sleeve that names an adapter cable, shrunk onto the cable where it runs level.
void DrawCableMarker(QPainter& p, QPointF centre, const QString& name, const QColor& color) {
  QFont font = PictureFont(11, QFont::Bold);
  QFontMetricsF metrics(font);
  QRectF sleeve(0, 0, metrics.horizontalAdvance(name) + 14, 14);
  sleeve.moveCenter(centre);
  p.setPen(QPen(color.darker(170), 1));
  p.setBrush(CylinderGradient(sleeve, color));
  p.drawRoundedRect(sleeve, 3, 3);
  p.setFont(font);
  p.setPen(color.lightness() > 150 ? QColor(20, 20, 20) : QColor(255, 255, 255));
  p.drawText(sleeve, Qt::AlignCenter, name);
}

// Pin positions of a face, centred on (0, 0), in pitch units; and the outline around them.
QList<QPointF> FacePins(const ConnectorLayout& layout) {
  QList<QPointF> pins;
  if (layout.shape == FaceShape::kRound) {
    // Half a step round from the top, so that the key stays clear.
    qreal radius = layout.columns <= 3 ? 0.75 : 1.0;
    for (int i = 0; i < layout.columns; ++i) {
      qreal angle = -M_PI / 2 + M_PI * (2 * i + 1) / layout.columns;
      pins << QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    if (layout.centrePin) {
      pins << QPointF(0, 0);
    }
    return pins;
  }
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      pins << QPointF(column - (layout.columns - 1) / 2.0, row - (layout.rows - 1) / 2.0);
    }
  }
  return pins;
}

QPainterPath FaceOutline(const ConnectorLayout& layout, qreal pitch) {
  QPainterPath outline;
  switch (layout.shape) {
    case FaceShape::kRound: {
      qreal radius = pitch * (layout.columns <= 3 ? 1.55 : 1.8);
      outline.addEllipse(QPointF(0, 0), radius, radius);
      break;
    }
    case FaceShape::kGrid: {
      qreal w = pitch * (layout.columns + 0.9);
      qreal h = pitch * (layout.rows + 0.9);
      outline.addRoundedRect(QRectF(-w / 2, -h / 2, w, h), pitch * 0.25, pitch * 0.25);
      break;
    }
    case FaceShape::kOval: {
      qreal w = pitch * (layout.columns + 1.0);
      qreal h = pitch * 1.7;
      outline.addRoundedRect(QRectF(-w / 2, -h / 2, w, h), h / 2, h / 2);
      break;
    }
    case FaceShape::kTrapezoid: {
      qreal top = pitch * (layout.columns + 0.9) / 2;
      qreal bottom = top - pitch * 0.9;
      qreal h = pitch * (layout.rows + 0.9) / 2;
      qreal r = pitch * 0.35;
      outline.moveTo(-top + r, -h);
      outline.lineTo(top - r, -h);
      outline.quadTo(top, -h, top - r * 0.2, -h + r);
      outline.lineTo(bottom, h - r);
      outline.quadTo(bottom - r * 0.3, h, bottom - r, h);
      outline.lineTo(-bottom + r, h);
      outline.quadTo(-bottom + r * 0.3, h, -bottom, h - r);
      outline.lineTo(-top + r * 0.2, -h + r);
      outline.quadTo(-top, -h, -top + r, -h);
      outline.closeSubpath();
      break;
    }
  }
  return outline;
}

// A connector seen face on, centred at `centre`. Plugs carry pins, sockets carry holes; a plug's
// face is the socket's mirror image, so pin 1 sits on the other side.
void DrawConnectorFace(QPainter& p, QPointF centre, qreal pitch, const ConnectorLayout& layout,
                       const QColor& housing, bool plug) {
  p.save();
  p.translate(centre);
  QPainterPath outline = FaceOutline(layout, pitch);
  QRectF bounds = outline.boundingRect();

  // Rim, then the recessed face inside it.
  QPainterPath rim;
  if (layout.shape == FaceShape::kRound) {
    qreal radius = bounds.width() / 2 + pitch * 0.3;
    rim.addEllipse(QPointF(0, 0), radius, radius);
  } else {
    QPainterPathStroker stroker;
    stroker.setWidth(pitch * 0.5);
    stroker.setJoinStyle(Qt::RoundJoin);
    rim = stroker.createStroke(outline).united(outline);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawPath(rim.translated(0, pitch * 0.12));
  QColor edge = housing.lightness() > 128 ? housing.darker(170) : housing.lighter(180);
  p.setPen(QPen(edge, 1.2));
  p.setBrush(BodyGradient(rim.boundingRect(), housing));
  p.drawPath(rim);
  p.setPen(QPen(housing.darker(200), 1));
  p.setBrush(plug ? housing.darker(125) : housing.darker(190));
  p.drawPath(outline);

  // Key: a latch tab on the top edge, or a notch in a round face.
  p.setPen(QPen(edge, 1));
  if (layout.shape == FaceShape::kRound) {
    qreal radius = bounds.width() / 2;
    QRectF key(-pitch * 0.18, -radius - pitch * 0.05, pitch * 0.36, pitch * 0.45);
    p.setBrush(plug ? housing.lighter(140) : QColor(10, 10, 12));
    p.drawRect(key);
  } else {
    QRectF tab(-pitch * 0.6, bounds.top() - pitch * 0.55, pitch * 1.2, pitch * 0.38);
    p.setBrush(BodyGradient(tab, housing));
    p.drawRoundedRect(tab, pitch * 0.1, pitch * 0.1);
  }

  QList<QPointF> pins = FacePins(layout);
  qreal pinRadius = pitch * (layout.shape == FaceShape::kTrapezoid ? 0.27 : 0.3);
  for (QPointF pin : pins) {
    QPointF at(pin.x() * pitch * (plug ? -1 : 1), pin.y() * pitch);
    if (plug) {
      QRadialGradient metal(at - QPointF(pinRadius * 0.35, pinRadius * 0.35), pinRadius * 1.2);
      metal.setColorAt(0.0, kContactLight.lighter(115));
      metal.setColorAt(1.0, kContactDark);
      p.setPen(QPen(kContactDark.darker(150), 0.8));
      p.setBrush(metal);
      p.drawEllipse(at, pinRadius * 0.8, pinRadius * 0.8);
    } else {
      p.setPen(QPen(housing.lightness() > 128 ? housing.darker(140) : housing.lighter(150), 1));
      p.setBrush(housing.darker(130));
      p.drawEllipse(at, pinRadius * 1.25, pinRadius * 1.25);
      p.setPen(QPen(kContactDark, pinRadius * 0.35));
      p.setBrush(QColor(8, 8, 10));
      p.drawEllipse(at, pinRadius * 0.7, pinRadius * 0.7);
    }
  }
  // Pin 1: outside the ring of a round face, above and beside the first pin of any other.
  if (!pins.isEmpty()) {
    QPointF first(pins.front().x() * pitch * (plug ? -1 : 1), pins.front().y() * pitch);
    QPointF offset((plug ? 1 : -1) * pitch * 0.55, -pitch * 0.42);
    if (layout.shape == FaceShape::kRound) {
      offset = first * (pitch * 0.55 / std::hypot(first.x(), first.y()));
    }
    QRectF box(0, 0, pitch, pitch);
    box.moveCenter(first + offset);
    p.setFont(PictureFont(qMax(9, qRound(pitch * 0.42)), QFont::Bold));
    p.setPen(housing.lightness() > 128 ? QColor(30, 30, 30) : QColor(235, 235, 235));
    p.drawText(box, Qt::AlignCenter, "1");
  }
  p.restore();
}

// The joint of plug and vehicle connector, drawn apart and face on.
void DrawDetailView(QPainter& p, const QRectF& frame, QPointF joint, const ConnectionLayout& layout,
                    const QString& plugCaption) {
  // Callout circle around the joint, and its line down to the frame.
  QPen dashed(kLeaderLine, 1, Qt::DashLine);
  p.setPen(dashed);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(joint, 30, 30);
  p.drawLine(joint + QPointF(0, 30), QPointF(joint.x(), frame.top()));

  p.setPen(QPen(QColor(90, 98, 108), 1));
  p.setBrush(QColor(20, 22, 25, 200));
  p.drawRoundedRect(frame, 8, 8);
  // The same letter on the circle and on the frame ties them together.
  for (QPointF at : {joint + QPointF(22, -22), frame.topLeft() + QPointF(16, 16)}) {
    p.setPen(QPen(kLeaderLine, 1));
    p.setBrush(QColor(28, 30, 34));
    p.drawEllipse(at, 8, 8);
    p.setFont(PictureFont(10, QFont::Bold));
    p.setPen(kLabelText);
    p.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, "A");
  }

  const ConnectorLayout& vehicle = layout.vehicle;
  QColor plugHousing = layout.cableName != nullptr ? kAdapterColor : kModulePlugColor;
  qreal pitch = 25;
  if (vehicle.shape == FaceShape::kTrapezoid) {
    pitch = 17;
  } else if (vehicle.shape == FaceShape::kRound) {
    pitch = 27;
  }
  qreal faceY = frame.top() + frame.height() * 0.44;
  QPointF plugCentre(frame.left() + frame.width() * 0.27, faceY);
  QPointF socketCentre(frame.left() + frame.width() * 0.73, faceY);
  DrawConnectorFace(p, plugCentre, pitch, vehicle, plugHousing, true);
  DrawConnectorFace(p, socketCentre, pitch, vehicle, vehicle.housing, false);

  // The two faces meet.
  qreal gapLeft = frame.left() + frame.width() * 0.45;
  qreal gapRight = frame.left() + frame.width() * 0.55;
  QPen arrow(kAccent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(arrow);
  p.drawLine(QPointF(gapLeft, faceY), QPointF(gapRight, faceY));
  for (qreal x : {gapLeft, gapRight}) {
    qreal dir = x == gapLeft ? 1 : -1;
    p.drawLine(QPointF(x, faceY), QPointF(x + dir * 6, faceY - 5));
    p.drawLine(QPointF(x, faceY), QPointF(x + dir * 6, faceY + 5));
  }

  QFont font = PictureFont(12, QFont::Normal);
  p.setFont(font);
  p.setPen(kLabelText);
  qreal captionTop = frame.bottom() - 26;
  p.drawText(QRectF(plugCentre.x() - 120, captionTop, 240, 18), Qt::AlignCenter, plugCaption);
  p.drawText(QRectF(socketCentre.x() - 120, captionTop, 240, 18), Qt::AlignCenter,
             "Diagnostic connector");
}

void PaintConnection(QPainter& p, const ConnectionLayout& layout) {
  const QRectF canvas(QPointF(0, 0), QSizeF(kConnectionSize));
  DrawBackdrop(p, canvas);

  constexpr qreal kLineY = 124;
  constexpr qreal kLabelY = 40;
  const bool viaCable = layout.cableName != nullptr;
  const QString cableLabel = viaCable ? QString("Cable %1").arg(layout.cableName) : QString();

  // Without a cable the chain is shorter: give the room to the module's two cables.
  const qreal spread = viaCable ? 0 : 40;
  QRectF laptop(18, 74, 128, 76);
  QRectF module(190 + spread, kLineY - 26, 108, 52);

  // PC and USB cable.
  QPainterPath usb;
  usb.moveTo(laptop.right() - 14, laptop.bottom() - 10);
  usb.cubicTo(laptop.right() + 26, laptop.bottom() - 6, module.left() - 34, kLineY,
              module.left() + 2, kLineY);
  DrawCable(p, usb, 5, kCableColor);
  DrawLaptop(p, laptop);
  QRectF usbPlug(laptop.right() - 17, laptop.bottom() - 15, 14, 10);
  p.setPen(QPen(QColor(60, 64, 70), 1));
  p.setBrush(BodyGradient(usbPlug, QColor(150, 156, 164)));
  p.drawRoundedRect(usbPlug, 2, 2);

  // Module, its lead and its plug.
  qreal plugFace = module.right() + 62 + spread;
  QPainterPath lead;
  lead.moveTo(module.right() - 2, kLineY);
  lead.lineTo(plugFace - 30, kLineY);
  DrawCable(p, lead, 7, kCableColor);
  DrawModule(p, module);
  DrawBoot(p, QPointF(module.right() + 1, kLineY), QPointF(module.right() + 12, kLineY), 16, 9);
  DrawBoot(p, QPointF(plugFace - 30, kLineY), QPointF(plugFace - 42, kLineY), 18, 9);
  DrawConnectorSide(p, QPointF(plugFace, kLineY), 30, kModulePlug, kModulePlugColor, false);

  // Adapter cable: the module's plug goes into its socket, its own plug into the vehicle.
  qreal vehicleFace = plugFace;
  QPointF cableMiddle;
  if (viaCable) {
    QRectF socket = DrawConnectorSide(p, QPointF(plugFace, kLineY), 30, kModulePlug, kAdapterColor,
                                      true, layout.tagColor);
    vehicleFace = socket.right() + 116;
    qreal plugBack = vehicleFace - 34;
    QPainterPath cable;
    cable.moveTo(socket.right() + 10, kLineY);
    cable.cubicTo(socket.right() + 44, kLineY + 46, plugBack - 44, kLineY + 46, plugBack - 10,
                  kLineY);
    DrawCable(p, cable, 8, kCableColor);
    DrawBoot(p, QPointF(socket.right(), kLineY), QPointF(socket.right() + 12, kLineY), 18, 9);
    DrawBoot(p, QPointF(plugBack, kLineY), QPointF(plugBack - 12, kLineY),
             qMin<qreal>(SideHeight(layout.vehicle) - 4, 22), 9);
    DrawConnectorSide(p, QPointF(vehicleFace, kLineY), 34, layout.vehicle, kAdapterColor, false,
                      layout.tagColor);
    cableMiddle = cable.pointAtPercent(0.5);
    DrawCableMarker(p, cableMiddle, layout.cableName, layout.tagColor);
  }

  // The vehicle's connector and its loom, running off into the vehicle.
  constexpr qreal kConnectorLength = 38;
  qreal connectorBack = vehicleFace + kConnectorLength;
  QPainterPath loom;
  loom.moveTo(connectorBack + 8, kLineY);
  loom.cubicTo(connectorBack + 60, kLineY, canvas.right() - 50, kLineY + 30, canvas.right() + 10,
               kLineY + 50);
  DrawHarness(p, loom);
  DrawBoot(p, QPointF(connectorBack, kLineY), QPointF(connectorBack + 12, kLineY),
           qMin<qreal>(SideHeight(layout.vehicle) - 4, 24), 13);
  DrawConnectorSide(p, QPointF(vehicleFace, kLineY), kConnectorLength, layout.vehicle,
                    layout.vehicle.housing, true);

  // Names: module and vehicle connector above, the cable below its sag.
  const QString moduleLabel = "Interface module";
  const QString connectorLabel = "Diagnostic connector";
  DrawLabel(p, moduleLabel, QPointF(module.center().x(), kLabelY),
            QPointF(module.center().x(), module.top() + 2));
  qreal moduleLabelRight = module.center().x() + LabelWidth(moduleLabel) / 2;
  qreal connectorHalf = LabelWidth(connectorLabel) / 2;
  qreal connectorX = vehicleFace + kConnectorLength / 2;
  qreal connectorLabelX = qBound(moduleLabelRight + 16 + connectorHalf, connectorX,
                                 canvas.right() - 10 - connectorHalf);
  DrawLabel(p, connectorLabel, QPointF(connectorLabelX, kLabelY),
            QPointF(connectorX, kLineY - SideHeight(layout.vehicle) / 2 - 6));
  if (viaCable) {
    DrawLabel(p, cableLabel, QPointF(cableMiddle.x(), cableMiddle.y() + 34),
              QPointF(cableMiddle.x(), cableMiddle.y() + 8));
  }

  QRectF frame(16, 224, canvas.width() - 32, canvas.height() - 240);
  DrawDetailView(p, frame, QPointF(vehicleFace, kLineY), layout,
                 viaCable ? cableLabel : moduleLabel);
}

// ---- Logo and small picture -----------------------------------------------------------------

// The emblem: a blue badge with a diagnostic trace through it.
void PaintEmblem(QPainter& p, const QRectF& r) {
  QLinearGradient fill(r.topLeft(), r.bottomRight());
  fill.setColorAt(0.0, kAccent.lighter(115));
  fill.setColorAt(1.0, kAccentDark);
  qreal radius = r.width() * 0.24;
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(r, radius, radius);
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

  auto at = [&r](qreal x, qreal y) {
    return QPointF(r.left() + r.width() * x, r.top() + r.height() * y);
  };
  QPainterPath trace;
  trace.moveTo(at(0.12, 0.58));
  trace.lineTo(at(0.3, 0.58));
  trace.lineTo(at(0.38, 0.46));
  trace.lineTo(at(0.46, 0.58));
  trace.lineTo(at(0.53, 0.2));
  trace.lineTo(at(0.62, 0.8));
  trace.lineTo(at(0.7, 0.58));
  trace.lineTo(at(0.88, 0.58));
  p.setPen(QPen(Qt::white, r.width() * 0.085, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(trace);
}

void PaintLogo(QPainter& p) {
  QRectF emblem(3, 4, 40, 40);
  PaintEmblem(p, emblem);
  QFont font = PictureFont(30, QFont::Bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  QFontMetricsF metrics(font);
  qreal available = kLogoSize.width() - emblem.right() - 12;
  qreal width = metrics.horizontalAdvance("Tesmar");
  if (width > available) {
    font.setPixelSize(qMax(10, qFloor(30 * available / width)));
    metrics = QFontMetricsF(font);
  }
  p.setFont(font);
  p.setPen(QColor(245, 247, 250));
  qreal baseline = emblem.center().y() + metrics.capHeight() / 2;
  p.drawText(QPointF(emblem.right() + 9, baseline), "Tesmar");
}

// A thumbnail of the connection pictures: module, lead, plug in the vehicle connector, and a
// magnifier that says a click shows it bigger.
void PaintSmallPicture(QPainter& p) {
  QRectF frame(0.5, 0.5, kSmallPictureSize.width() - 1, kSmallPictureSize.height() - 1);
  QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
  fill.setColorAt(0.0, QColor(52, 60, 70));
  fill.setColorAt(1.0, QColor(26, 30, 36));
  p.setPen(QPen(kAccent, 1));
  p.setBrush(fill);
  p.drawRoundedRect(frame, 4, 4);

  constexpr qreal kY = 12.5;
  // Lead from the module to its plug.
  p.setPen(QPen(QColor(10, 11, 13), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(13, kY), QPointF(20, kY));
  // Module.
  QRectF module(3.5, 7, 10.5, 11);
  QLinearGradient shell(module.topLeft(), module.bottomLeft());
  shell.setColorAt(0.0, QColor(110, 124, 140));
  shell.setColorAt(1.0, QColor(44, 50, 58));
  p.setPen(QPen(QColor(20, 22, 26), 0.8));
  p.setBrush(shell);
  p.drawRoundedRect(module, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 230, 120));
  p.drawEllipse(QPointF(10.8, 9.8), 1.1, 1.1);
  p.setBrush(kAccent);
  p.drawRect(QRectF(5.5, 13.5, 5, 1.2));
  // Plug in the vehicle connector.
  QRectF plug(19.5, 8.5, 6, 8);
  p.setPen(QPen(QColor(70, 66, 56), 0.7));
  p.setBrush(BodyGradient(plug, kModulePlugColor));
  p.drawRoundedRect(plug, 1, 1);
  QRectF socket(25.5, 7, 7, 11);
  p.setPen(QPen(QColor(120, 124, 130), 0.7));
  p.setBrush(BodyGradient(socket, QColor(40, 42, 46)));
  p.drawRoundedRect(socket, 1.2, 1.2);
  // Loom into the vehicle.
  QPainterPath loom;
  loom.moveTo(32.5, kY);
  loom.cubicTo(35, kY, 36, kY + 2, 38, kY + 4);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(14, 15, 17), 4, Qt::SolidLine, Qt::FlatCap));
  p.drawPath(loom);
  // Magnifier.
  QPointF lens(31, 23);
  p.setPen(QPen(QColor(235, 240, 245), 1.3));
  p.setBrush(QColor(61, 143, 217, 90));
  p.drawEllipse(lens, 3, 3);
  p.setPen(QPen(QColor(235, 240, 245), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(lens + QPointF(2.3, 2.3), lens + QPointF(4.6, 4.6));
}

// Draws a picture designed at `base` size, scaled to the band of the display scale.
template <typename Paint>
QPixmap PaintScaled(QSize base, double displayScale, Paint paint) {
  double band = PictureScaleBand(displayScale);
  QSize size(qRound(base.width() * band), qRound(base.height() * band));
  QImage image = NewCanvas(size);
  QPainter p(&image);
  BeginPainting(p);
  p.scale(double(size.width()) / base.width(), double(size.height()) / base.height());
  paint(p);
  p.end();
  return QPixmap::fromImage(image);
}

}  // namespace

double PictureScaleBand(double displayScale) {
  if (displayScale >= 1.5) {
    return 1.5;
  }
  if (displayScale >= 1.25) {
    return 1.25;
  }
  return 1.0;
}

QPixmap LogoPicture(double displayScale) {
  return PaintScaled(kLogoSize, displayScale, PaintLogo);
}

QPixmap ModelsSmallPicture(double displayScale) {
  return PaintScaled(kSmallPictureSize, displayScale, PaintSmallPicture);
}

QPixmap ConnectionPicture(int cableIndex) {
  if (cableIndex < 0 || cableIndex >= kConnectionPictureCount) {
    return QPixmap();
  }
  QImage image = NewCanvas(kConnectionSize);
  QPainter p(&image);
  BeginPainting(p);
  PaintConnection(p, kConnections[cableIndex]);
  p.end();
  return QPixmap::fromImage(image);
}
