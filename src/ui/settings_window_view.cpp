/*
 * Settings dialog view: labels, five combo boxes, the highlight period field and a colour list,
 * with OK and Cancel. Each user edit goes to SettingsWindow first and is followed by Render, which
 * copies the logic's state back into the controls, so the logic decides what is shown. Render
 * writes a control only when its text or items differ, and it blocks signals while setting
 * selections. OK calls the logic's Ok and then accept; Cancel and Escape go through reject, which
 * calls the logic's Cancel.
 */
#include "ui/settings_window_view.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "app/settings_window.h"
#include "settings/highlight_colors.h"
#include "ui/control_id.h"

namespace {

// A colour of the list as a swatch: colours are 0x00BBGGRR.
QIcon Swatch(std::uint32_t colour, const QColor& border) {
  // 28x14 matches the icon size set on the colour list, so swatches show unscaled.
  QPixmap pixmap(28, 14);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(border);
  // Red is the low byte: 0x000000FF gives red 255, green 0, blue 0.
  painter.setBrush(QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                          static_cast<int>((colour >> 16) & 0xFF)));
  // The rectangle is shrunk by one pixel, so the one-pixel border covers columns 0..27 and rows
  // 0..13 instead of running off the right and bottom edges.
  painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  return QIcon(pixmap);
}

void SetItems(QComboBox* combo, const std::vector<std::string>& items, int selected) {
  // While blocked, clear, addItem and setCurrentIndex emit nothing, so redrawing cannot reach the
  // handlers.
  const QSignalBlocker block(combo);
  // The list is rebuilt only when its count or any text differs, as after a language change;
  // otherwise only the selection moves.
  bool same = combo->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < combo->count(); ++i) {
    same = combo->itemText(i) == Utf8(items[static_cast<std::size_t>(i)]);
  }
  if (!same) {
    combo->clear();
    for (const std::string& item : items) {
      combo->addItem(Utf8(item));
    }
  }
  // Qt treats -1 as no selection, so an index of -1 leaves the box blank.
  combo->setCurrentIndex(selected);
}

void SetText(QLabel* label, const std::string& text) {
  if (label->text() != Utf8(text)) {
    label->setText(Utf8(text));
  }
}

}  // namespace

SettingsWindowView::SettingsWindowView(SettingsWindow& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  SetWindowClass(this, WindowKind::Settings);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  speedLabel_ = AddLabel(settings_ctl::kSpeedLabel);
  temperatureLabel_ = AddLabel(settings_ctl::kTemperatureLabel);
  pressureLabel_ = AddLabel(settings_ctl::kPressureLabel);
  airflowLabel_ = AddLabel(settings_ctl::kAirflowLabel);
  languageLabel_ = AddLabel(settings_ctl::kLanguageLabel);
  periodLabel_ = AddLabel(settings_ctl::kPeriodLabel);
  speed_ = AddCombo(settings_ctl::kSpeed, &SettingsWindow::SelectSpeed);
  temperature_ = AddCombo(settings_ctl::kTemperature, &SettingsWindow::SelectTemperature);
  pressure_ = AddCombo(settings_ctl::kPressure, &SettingsWindow::SelectPressure);
  airflow_ = AddCombo(settings_ctl::kAirflow, &SettingsWindow::SelectAirflow);
  language_ = AddCombo(settings_ctl::kLanguage, &SettingsWindow::SelectLanguage);
  colour_ = AddCombo(settings_ctl::kColour, &SettingsWindow::SelectColour);
  const QColor border = palette().color(QPalette::Mid);
  // The colour list is filled only here, from the fixed table with Latin-1 names; Render only
  // moves its selection.
  for (const HighlightColor& item : kHighlightColors) {
    colour_->addItem(
        Swatch(item.color, border),
        QString::fromLatin1(item.name.data(), static_cast<qsizetype>(item.name.size())));
  }
  colour_->setIconSize(QSize(28, 14));

  period_ = new QLineEdit;
  // Four characters at most; the digits hint does not filter input, so any text goes to the logic
  // as typed.
  period_->setMaxLength(4);
  period_->setFixedWidth(56);
  period_->setAlignment(Qt::AlignRight);
  period_->setInputMethodHints(Qt::ImhDigitsOnly);
  SetControlId(period_, QString::number(settings_ctl::kPeriod));
  // textEdited comes only from typing, never from Render's setText, so the round trip cannot loop.
  // If the logic keeps the typed text unchanged, Render leaves the field alone and the cursor
  // stays put.
  connect(period_, &QLineEdit::textEdited, this, [this](const QString& text) {
    dialog_.SetPeriodText(text.toStdString());
    Render();
  });

  ok_ = new QPushButton;
  cancel_ = new QPushButton;
  ok_->setDefault(true);
  SetControlId(ok_, QString::number(settings_ctl::kOk));
  SetControlId(cancel_, QString::number(settings_ctl::kCancel));
  connect(ok_, &QPushButton::clicked, this, [this] {
    dialog_.Ok();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &SettingsWindowView::reject);

  auto* form = new QFormLayout;
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form->setHorizontalSpacing(14);
  form->setVerticalSpacing(8);
  form->addRow(speedLabel_, speed_);
  form->addRow(temperatureLabel_, temperature_);
  form->addRow(pressureLabel_, pressure_);
  form->addRow(airflowLabel_, airflow_);
  form->addRow(languageLabel_, language_);
  auto* highlight = new QHBoxLayout;
  highlight->setSpacing(10);
  highlight->addWidget(period_);
  highlight->addWidget(colour_, 1);
  form->addRow(periodLabel_, highlight);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(16);
  layout->addLayout(form);
  layout->addLayout(buttons);
  for (QComboBox* combo : {speed_, temperature_, pressure_, airflow_, language_}) {
    combo->setMinimumWidth(170);
  }
  // Render runs before the size is fixed, so the size hint measures the real texts; the width is
  // at least 420. A later language with longer texts does not resize the window.
  Render();
  setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

QComboBox* SettingsWindowView::AddCombo(int id, void (SettingsWindow::*select)(int)) {
  auto* combo = new QComboBox;
  SetControlId(combo, QString::number(id));
  // Captured by pointer: see MainWindowView::AddButton.
  connect(combo, &QComboBox::activated, this, [this, dialog = &dialog_, select](int index) {
    (dialog->*select)(index);
    Render();
  });
  return combo;
}

QLabel* SettingsWindowView::AddLabel(int id) {
  auto* label = new QLabel;
  SetControlId(label, QString::number(id));
  return label;
}

void SettingsWindowView::Render() {
  const SettingsWindowState& s = dialog_.State();
  // The title is compared first, so an unchanged caption is not set again.
  if (windowTitle() != Utf8(s.caption)) {
    setWindowTitle(Utf8(s.caption));
  }
  SetText(speedLabel_, s.speedLabel);
  SetText(temperatureLabel_, s.temperatureLabel);
  SetText(pressureLabel_, s.pressureLabel);
  SetText(airflowLabel_, s.airflowLabel);
  SetText(languageLabel_, s.languageLabel);
  SetText(periodLabel_, s.periodLabel);
  SetItems(speed_, s.speedItems, s.speed);
  SetItems(temperature_, s.temperatureItems, s.temperature);
  SetItems(pressure_, s.pressureItems, s.pressure);
  SetItems(airflow_, s.airflowItems, s.airflow);
  SetItems(language_, s.languageItems, s.language);
  if (period_->text() != Utf8(s.periodText)) {
    period_->setText(Utf8(s.periodText));
  }
  {
    // The colour list is kept out of SetItems because its items carry swatches; only the index
    // follows the state, with signals blocked.
    const QSignalBlocker block(colour_);
    colour_->setCurrentIndex(s.colour);
  }
  colour_->setEnabled(s.colourEnabled);
  // The button texts are set on every Render without comparison.
  ok_->setText(Utf8(s.okText));
  cancel_->setText(Utf8(s.cancelText));
}

// The logic's Cancel runs before QDialog::reject ends exec, so the logic is finished when the
// modal run returns.
void SettingsWindowView::reject() {
  dialog_.Cancel();
  QDialog::reject();
}
