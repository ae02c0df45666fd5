/*
 * Builds the Models dialog once from the ModelsWindow's state: a scrolled grid with a bold header
 * for each section and one row per cable, holding a clickable thumbnail beside the cable name and
 * its model list, then the note and a Close button. Clicking a thumbnail hands that row's picture
 * id to the logic. Close and Escape both end in reject, which tells the logic before the dialog
 * closes. Texts are read only here, so later state changes are not shown.
 */
#include "ui/models_window_view.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "app/models_window.h"
#include "ui/control_id.h"
#include "ui/pictures.h"

ModelsWindowView::ModelsWindowView(ModelsWindow& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  SetWindowClass(this, WindowKind::Models);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const ModelsWindowState& s = dialog_.State();
  setWindowTitle(Utf8(s.caption));

  const QPixmap thumbnail = ModelsSmallPicture(dialog_.DisplayScale());
  // One pixmap and one text serve every row, so the thumbnail is drawn only once, at the display
  // scale's band.
  const QString thumbnailText = "bitmap " + QString::number(s.thumbnailResource);

  auto* content = new QWidget;
  auto* grid = new QGridLayout(content);
  grid->setContentsMargins(16, 12, 16, 12);
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(6);
  grid->setColumnStretch(1, 1);
  int row = 0;
  for (const ModelsWindowState::Section& section : s.sections) {
    auto* header = new QLabel(Utf8(section.header));
    QFont headerFont = header->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.15);
    header->setFont(headerFont);
    header->setForegroundRole(QPalette::Link);
    SetControlId(header, QString::number(section.id));
    // row is the next free grid row, so past zero a section already stands above and a sunken line
    // across both columns separates them; the first header gets none.
    if (row > 0) {
      auto* line = new QFrame;
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      grid->addWidget(line, row++, 0, 1, 2);
    }
    grid->addWidget(header, row++, 0, 1, 2);
    for (const ModelsWindowState::Row& r : section.rows) {
      const QString id = QString::number(r.pictureId);
      auto* picture = new QToolButton;
      picture->setIcon(QIcon(thumbnail));
      // The icon size is the pixmap's device-independent size, so the button shows it unstretched.
      picture->setIconSize(thumbnail.deviceIndependentSize().toSize());
      picture->setAutoRaise(true);
      picture->setCursor(Qt::PointingHandCursor);
      picture->setToolTip(DisplayText(r.cable));
      SetControlId(picture, id, "picture", thumbnailText);
      // The id is copied out of the loop row so the lambda keeps no reference to it.
      const int pictureId = r.pictureId;
      connect(picture, &QToolButton::clicked, this,
              [this, pictureId] { dialog_.PictureClicked(pictureId); });

      auto* cable = new QLabel(Utf8(r.cable));
      QFont cableFont = cable->font();
      cableFont.setBold(true);
      cable->setFont(cableFont);
      SetControlId(cable, id + ".cable");
      auto* models = new QLabel(DisplayText(r.models));
      models->setWordWrap(true);
      models->setTextInteractionFlags(Qt::TextSelectableByMouse);
      SetControlId(models, id + ".models");
      auto* text = new QVBoxLayout;
      text->setSpacing(2);
      text->addWidget(cable);
      text->addWidget(models);
      // Picture and text share one grid row, and row advances only once. The top alignment keeps
      // the picture level with the cable name when the model list wraps.
      grid->addWidget(picture, row, 0, Qt::AlignTop);
      grid->addLayout(text, row++, 1);
    }
  }
  auto* note = new QLabel(Utf8(s.note));
  note->setWordWrap(true);
  note->setForegroundRole(QPalette::PlaceholderText);
  SetControlId(note, QString::number(models_ctl::kNote));
  grid->addWidget(note, row++, 0, 1, 2);
  // The stretch on the empty row after the note takes any spare height, so the rows stay packed at
  // the top.
  grid->setRowStretch(row, 1);

  auto* scroll = new QScrollArea;
  scroll->setWidget(content);
  // With a resizable widget the content follows the scroll area's width, so model lists wrap; only
  // extra height scrolls.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);

  auto* close = new QPushButton(Utf8(s.closeText));
  close->setDefault(true);
  SetControlId(close, QString::number(models_ctl::kClose));
  connect(close, &QPushButton::clicked, this, &ModelsWindowView::reject);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(16, 0, 16, 12);
  buttons->addStretch(1);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll, 1);
  layout->addLayout(buttons);
  resize(980, 800);
}

// The logic's Close runs before QDialog::reject ends exec, so the logic is finished by the time
// the modal run returns.
void ModelsWindowView::reject() {
  dialog_.Close();
  QDialog::reject();
}
