/*
 * Builds the About dialog's widgets once and fills their texts from the AboutWindow logic's state,
 * which holds every string the dialog shows. The constructor lays out the logo, title,
 * description, link and a bottom row of notice and Close button, gives each control its id, then
 * renders once. Render can be called again whenever the state changes. Closing by the button or by
 * Escape goes through reject, which tells the logic before the dialog hides.
 */
#include "ui/about_window_view.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/about_window.h"
#include "ui/clickable_label.h"
#include "ui/control_id.h"
#include "ui/pictures.h"

AboutWindowView::AboutWindowView(AboutWindow& dialog, double displayScale, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  SetWindowClass(this, WindowKind::About);
  // The title bar shows no context-help button.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* logo = new QLabel;
  logo->setPixmap(LogoPicture(displayScale));
  title_ = new QLabel;
  QFont titleFont = title_->font();
  // The title is 35% larger than the label's default font: 9 pt becomes 12.15 pt.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  title_->setWordWrap(true);
  text_ = new QLabel;
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  web_ = new ClickableLabel;
  notice_ = new QLabel;
  // The notice is drawn in the placeholder colour and at 90% of the default size.
  notice_->setForegroundRole(QPalette::PlaceholderText);
  QFont small = notice_->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  notice_->setFont(small);
  close_ = new QPushButton;
  // As the default button, Close is pressed by Enter.
  close_->setDefault(true);

  SetControlId(title_, QString::number(about_ctl::kTitle));
  SetControlId(text_, QString::number(about_ctl::kText));
  SetControlId(web_, QString::number(about_ctl::kWeb), "link");
  SetControlId(notice_, QString::number(about_ctl::kNotice));
  SetControlId(close_, QString::number(about_ctl::kClose));
  connect(web_, &ClickableLabel::clicked, this, [this] { dialog_.OpenWeb(); });
  // The Close button goes through reject, so the logic hears of it exactly as it does on Escape.
  connect(close_, &QPushButton::clicked, this, &AboutWindowView::reject);

  auto* bottom = new QHBoxLayout;
  // With stretch 1 the notice takes all spare width, which pushes Close to the right edge.
  bottom->addWidget(notice_, 1);
  bottom->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(22, 18, 22, 14);
  layout->setSpacing(12);
  layout->addWidget(logo);
  layout->addWidget(title_);
  layout->addWidget(text_, 1);
  layout->addWidget(web_);
  layout->addSpacing(6);
  layout->addLayout(bottom);
  // The width is fixed, so the word-wrapped labels grow in height instead.
  setFixedWidth(560);
  Render();
}

void AboutWindowView::Render() {
  // Every text comes from the logic's state. The four label texts pass through DisplayText, while
  // the window caption and the button text pass through Utf8 only.
  const AboutWindowState& s = dialog_.State();
  setWindowTitle(Utf8(s.caption));
  title_->setText(DisplayText(s.title));
  text_->setText(DisplayText(s.text));
  web_->setText(DisplayText(s.web));
  notice_->setText(DisplayText(s.notice));
  close_->setText(Utf8(s.closeText));
}

void AboutWindowView::reject() {
  // The logic is told first, and only then does the dialog hide.
  dialog_.Close();
  QDialog::reject();
}
