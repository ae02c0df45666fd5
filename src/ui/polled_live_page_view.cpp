#include "ui/polled_live_page_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/control_id.h"
#include "ui/live_text.h"
#include "ui/theme.h"

namespace {

// Rows per column: the page's three availability groups side by side.
constexpr std::size_t kColumnStarts[] = {0, 16, 32, kPolledLiveRowCount};
constexpr int kColumnsPerGroup = 3;  // check box, value, unit

// The widest texts a value and a unit take; the labels keep that size, so a new value never
// makes the layout recalculate. Only the operating-hour rows can show the hours form.
constexpr char kWidestValue[] = "-00000.000";
constexpr char kWidestHours[] = "00000h 00m 00s";
constexpr char kWidestUnit[] = "lb/min";

bool ShowsHours(std::size_t row) {
  const int lid = PolledLiveRows()[row].lid;
  return lid == 68 || (lid >= 71 && lid <= 83);
}

QColor ToQColor(RgbColour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

PolledLivePageView::PolledLivePageView(PolledLivePage& page, QWidget* parent)
    : QWidget(parent), page_(page) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  for (std::size_t column = 0; column + 1 < std::size(kColumnStarts); ++column) {
    const int firstColumn = static_cast<int>(column) * (kColumnsPerGroup + 1);
    for (std::size_t row = kColumnStarts[column]; row < kColumnStarts[column + 1]; ++row) {
      RowWidgets& widgets = rows_[row];
      const int line = static_cast<int>(row - kColumnStarts[column]);
      widgets.box = new QCheckBox(this);
      // A caption is never squeezed: the window grows to the longest one of the language.
      widgets.box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
      widgets.value = new LiveText(
          this, QString::fromLatin1(ShowsHours(row) ? kWidestHours : kWidestValue), Qt::AlignRight);
      widgets.unit = new LiveText(this, QString::fromLatin1(kWidestUnit), Qt::AlignLeft);
      grid->addWidget(widgets.box, line, firstColumn);
      grid->addWidget(widgets.value, line, firstColumn + 1, Qt::AlignRight);
      grid->addWidget(widgets.unit, line, firstColumn + 2);
      const int controlId = page_.Display().rows[row].controlId;
      const QString id = QString::number(controlId);
      SetControlId(widgets.box, id, "check");
      SetControlId(widgets.value, id + ".value", "label");
      SetControlId(widgets.unit, id + ".unit", "label");
      // clicked() comes from the user only, never from the redraws below. The logic is
      // captured by pointer, as in the other views (GCC 12's vptr sanitizer).
      connect(widgets.box, &QCheckBox::clicked, this,
              [this, page = &page_, controlId, row, box = widgets.box](bool checked) {
                page->SetChecked(controlId, checked);
                // A click the page refused (the row was disabled a moment ago) must not leave
                // the box drawn the way the user clicked it.
                box->setChecked(page->Display().rows[row].checked);
                Refresh();
              });
    }
    if (column + 2 < std::size(kColumnStarts)) {
      grid->setColumnMinimumWidth(firstColumn + kColumnsPerGroup, 18);  // gap between groups
    }
  }
  grid->setRowStretch(static_cast<int>(kColumnStarts[1]), 1);

  selectAll_ = new QPushButton(this);
  unselectAll_ = new QPushButton(this);
  SetControlId(selectAll_, QString::number(polled_live_ctl::kSelectAll), "button");
  SetControlId(unselectAll_, QString::number(polled_live_ctl::kUnselectAll), "button");
  SetWindowClass(this, WindowKind::PolledLivePage);
  connect(selectAll_, &QPushButton::clicked, this, [this, page = &page_] {
    page->SelectAll();
    Refresh();
  });
  connect(unselectAll_, &QPushButton::clicked, this, [this, page = &page_] {
    page->UnselectAll();
    Refresh();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(selectAll_);
  buttons->addWidget(unselectAll_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  Refresh();
}

int PolledLivePageView::Refresh() {
  const PolledDisplay& display = page_.Display();
  if (everDrawn_ && display.revision == drawnRevision_) {
    return 0;
  }
  int touched = 0;
  for (std::size_t row = 0; row < kPolledLiveRowCount; ++row) {
    RowWidgets& widgets = rows_[row];
    const PolledLiveRowDisplay& shown = display.rows[row];
    if (!widgets.everDrawn || shown.revision != widgets.drawn.revision) {
      DrawRow(widgets, shown);
      ++touched;
    }
  }
  DrawButtons(display);
  drawnRevision_ = display.revision;
  everDrawn_ = true;
  return touched;
}

void PolledLivePageView::DrawRow(RowWidgets& widgets, const PolledLiveRowDisplay& row) {
  PolledLiveRowDisplay& drawn = widgets.drawn;
  const bool all = !widgets.everDrawn;
  if (all || drawn.caption != row.caption) {
    widgets.box->setText(QString::fromStdString(row.caption));
  }
  if (all || drawn.checked != row.checked) {
    widgets.box->setChecked(row.checked);
  }
  if (all || drawn.enabled != row.enabled) {
    widgets.box->setEnabled(row.enabled);
  }
  if (all || drawn.value != row.value) {
    widgets.value->SetText(QString::fromStdString(row.value));
  }
  if (all || drawn.valueColour != row.valueColour) {
    widgets.value->SetColour(ToQColor(row.valueColour));
  }
  if (all || drawn.unit != row.unit) {
    widgets.unit->SetText(QString::fromStdString(row.unit));
  }
  if (all || drawn.unitColour != row.unitColour) {
    widgets.unit->SetColour(ToQColor(row.unitColour));
  }
  drawn = row;
  widgets.everDrawn = true;
}

void PolledLivePageView::DrawButtons(const PolledDisplay& display) {
  const QString selectText = QString::fromStdString(display.selectAllText);
  if (selectAll_->text() != selectText) {
    selectAll_->setText(selectText);
  }
  const QString unselectText = QString::fromStdString(display.unselectAllText);
  if (unselectAll_->text() != unselectText) {
    unselectAll_->setText(unselectText);
  }
  selectAll_->setEnabled(display.buttonsEnabled);
  unselectAll_->setEnabled(display.buttonsEnabled);
}
