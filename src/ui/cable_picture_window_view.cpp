#include "ui/dlg_connect_view.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/dlg_connect.h"
#include "ui/control_id.h"
#include "ui/pictures.h"

CDlgConnectView::CDlgConnectView(CDlgConnect& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  SetWindowClass(this, "CDlgConnect");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowTitle(Utf8(dialog_.Caption()));

  const QPixmap pixmap = ConnectionPicture(dialog_.CableIndex());
  const QSize pictureSize = pixmap.deviceIndependentSize().toSize();
  auto* picture = new QLabel;
  picture->setPixmap(pixmap);
  picture->setAlignment(Qt::AlignCenter);
  picture->setFixedSize(pictureSize);
  SetControlId(picture, QString::number(connect_ctl::kPicture), "picture",
               "bitmap " + QString::number(dialog_.PictureResource()));

  const CDlgConnect::Size size = CDlgConnect::WindowSize(pictureSize.width(), pictureSize.height());
  auto* close = new QPushButton(Utf8(dialog_.CloseText()));
  close->setDefault(true);
  close->setFixedHeight(CDlgConnect::kExtraHeight - 4);
  SetControlId(close, QString::number(connect_ctl::kClose));
  connect(close, &QPushButton::clicked, this, &CDlgConnectView::reject);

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

void CDlgConnectView::reject() {
  dialog_.Close();
  QDialog::reject();
}
