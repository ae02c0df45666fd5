/*
 * Builds the cable picture dialog from its CablePictureWindow: a fixed-size label holding the
 * cable's connection picture, and below it a strip with a right-aligned Close button. The window's
 * fixed size comes from CablePictureWindow::WindowSize for the picture's size, and the button is
 * fitted into the extra height that size adds. Close, Escape and the title bar's close all reach
 * reject, which tells the logic before the dialog closes.
 */
#include "ui/cable_picture_window_view.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/cable_picture_window.h"
#include "ui/control_id.h"
#include "ui/pictures.h"

CablePictureWindowView::CablePictureWindowView(CablePictureWindow& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  SetWindowClass(this, WindowKind::CablePicture);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowTitle(Utf8(dialog_.Caption()));

  const QPixmap pixmap = ConnectionPicture(dialog_.CableIndex());
  // The device-independent size keeps a high-DPI pixmap at its logical size.
  const QSize pictureSize = pixmap.deviceIndependentSize().toSize();
  auto* picture = new QLabel;
  picture->setPixmap(pixmap);
  picture->setAlignment(Qt::AlignCenter);
  picture->setFixedSize(pictureSize);
  // A dump shows this label as a picture with the resource number as its text.
  SetControlId(picture, QString::number(cable_picture_ctl::kPicture), "picture",
               "bitmap " + QString::number(dialog_.PictureResource()));

  const CablePictureWindow::Size size =
      CablePictureWindow::WindowSize(pictureSize.width(), pictureSize.height());
  auto* close = new QPushButton(Utf8(dialog_.CloseText()));
  close->setDefault(true);
  // Four pixels less than the extra height leave room for the strip's 2-pixel top and bottom
  // margins.
  close->setFixedHeight(CablePictureWindow::kExtraHeight - 4);
  SetControlId(close, QString::number(cable_picture_ctl::kClose));
  connect(close, &QPushButton::clicked, this, &CablePictureWindowView::reject);

  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(6, 2, 6, 2);
  strip->addStretch(1);
  strip->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(picture);
  layout->addLayout(strip);
  setFixedSize(size.width, size.height);
}

void CablePictureWindowView::reject() {
  // The logic learns of the close before the dialog hides.
  dialog_.Close();
  QDialog::reject();
}
