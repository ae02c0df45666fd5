#include "ui/pictures.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QSvgRenderer>

// The pictures are SVG files in data/images, built into the views' library as the resource
// "pictures" under ":/images", so they show whatever the working folder. A resource in a static
// library is only linked in when something names it: this does, and it must stand outside any
// namespace.
static void LoadPictureResource() {
  Q_INIT_RESOURCE(pictures);
}

namespace {

constexpr QSize kLogoSize{180, 48};
constexpr QSize kSmallPictureSize{40, 30};
constexpr QSize kConnectionSize{600, 400};

constexpr const char* kLogoFile = ":/images/logo.svg";
constexpr const char* kSmallPictureFile = ":/images/models_small.svg";

// By cable index: 0 the module's own plug in the vehicle, then cables C1..C6.
constexpr const char* kConnectionFiles[kConnectionPictureCount] = {
    ":/images/connection_direct.svg", ":/images/connection_c1.svg", ":/images/connection_c2.svg",
    ":/images/connection_c3.svg",     ":/images/connection_c4.svg", ":/images/connection_c5.svg",
    ":/images/connection_c6.svg",
};

// Draws the whole of an SVG file into a transparent picture of `size`. Null when the file is
// missing or not valid SVG, so that a broken build shows no picture rather than an empty one.
QPixmap RenderSvg(const char* file, QSize size) {
  // Registering again is cheap: Qt keeps one registration of the same data.
  LoadPictureResource();
  QSvgRenderer renderer{QString(file)};
  if (!renderer.isValid()) {
    return QPixmap();
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  p.end();
  return QPixmap::fromImage(image);
}

// A picture drawn for 1.0, at the size of the display scale's band: drawn afresh at that size,
// not stretched, so it stays sharp.
QPixmap RenderScaled(const char* file, QSize base, double displayScale) {
  double band = PictureScaleBand(displayScale);
  return RenderSvg(file, QSize(qRound(base.width() * band), qRound(base.height() * band)));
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
  return RenderScaled(kLogoFile, kLogoSize, displayScale);
}

QPixmap ModelsSmallPicture(double displayScale) {
  return RenderScaled(kSmallPictureFile, kSmallPictureSize, displayScale);
}

QPixmap ConnectionPicture(int cableIndex) {
  if (cableIndex < 0 || cableIndex >= kConnectionPictureCount) {
    return QPixmap();
  }
  return RenderSvg(kConnectionFiles[cableIndex], kConnectionSize);
}
