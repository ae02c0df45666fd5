/*
 * Shows the item-list live page as a grid of check box, value and unit per slot, split into three
 * columns by kColumnStarts, above a select-all and an unselect-all button. Every click goes to
 * ItemListLivePage and is followed by Refresh. Refresh returns 0 when the display's revision is
 * unchanged. Otherwise it redraws each slot whose own row revision moved, and DrawRow sets only
 * the properties that differ from the stored copy of the last drawn row. The button texts and
 * enabled state are brought in line on every refresh that is not skipped.
 */
#include "ui/item_list_live_page_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/control_id.h"
#include "ui/live_text.h"
#include "ui/theme.h"
#include "ui/window_names.h"

namespace {

// Slots per column: the engine values, the coefficients and timings, the operating times.
constexpr std::size_t kColumnStarts[] = {0, 16, 31, kItemListSlotCount};
constexpr int kColumnsPerGroup = 3;  // check box, value, unit

// The widest texts a value and a unit take; the labels keep that size, so a new value never
// makes the layout recalculate.
constexpr char kWidestValue[] = "-00000.000";
const QString kWidestUnit = QString::fromUtf8("до ВМТ");

// Red is taken from the low byte, green from bits 8 to 15 and blue from bits 16 to 23; higher bits
// are dropped. For example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor ToQColor(RgbColour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

ItemListLivePageView::ItemListLivePageView(ItemListLivePage& page, QWidget* parent)
    : QWidget(parent), page_(page) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  // Each neighbouring pair of kColumnStarts bounds one column's slots: 0 to 15, 16 to 30, and 31
  // up to kItemListSlotCount. Four entries therefore make three columns.
  for (std::size_t column = 0; column + 1 < std::size(kColumnStarts); ++column) {
    // The groups start at grid columns 0, 4 and 8, leaving one spare column after each three-field
    // group.
    const int firstColumn = static_cast<int>(column) * (kColumnsPerGroup + 1);
    for (std::size_t slot = kColumnStarts[column]; slot < kColumnStarts[column + 1]; ++slot) {
      RowWidgets& widgets = rows_[slot];
      const int line = static_cast<int>(slot - kColumnStarts[column]);
      widgets.box = new QCheckBox(this);
      // A caption is never squeezed: the window grows to the longest one of the language.
      widgets.box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
      widgets.value = new LiveText(this, QString::fromLatin1(kWidestValue), Qt::AlignRight);
      widgets.unit = new LiveText(this, kWidestUnit, Qt::AlignLeft);
      grid->addWidget(widgets.box, line, firstColumn);
      grid->addWidget(widgets.value, line, firstColumn + 1, Qt::AlignRight);
      grid->addWidget(widgets.unit, line, firstColumn + 2);
      // The control id is read once, at construction, and copied into the click handler. Each slot
      // therefore keeps the id it had when the view was built.
      const int controlId = page_.Display().rows[slot].controlId;
      const QString id = QString::number(controlId);
      SetControlId(widgets.box, id, "check");
      SetControlId(widgets.value, id + ".value", "label");
      SetControlId(widgets.unit, id + ".unit", "label");
      // clicked() comes from the user only, never from the redraws below. The logic is
      // captured by pointer, as in the other views (GCC 12's vptr sanitizer).
      connect(widgets.box, &QCheckBox::clicked, this,
              [this, page = &page_, controlId, slot, box = widgets.box](bool checked) {
                page->SetChecked(controlId, checked);
                // A click the page refused must not leave the box drawn the way it was clicked.
                box->setChecked(page->Display().rows[slot].checked);
                // Refresh then redraws whichever rows the page marked as changed by the click.
                Refresh();
              });
    }
    // The 18-pixel gap is set only after the first two columns, not after the last one.
    if (column + 2 < std::size(kColumnStarts)) {
      grid->setColumnMinimumWidth(firstColumn + kColumnsPerGroup, 18);  // gap between columns
    }
  }
  // The first column has 16 lines (0 to 15), so row 16 takes the spare height and the rows stay
  // packed at the top.
  grid->setRowStretch(static_cast<int>(kColumnStarts[1]), 1);

  selectAll_ = new QPushButton(this);
  unselectAll_ = new QPushButton(this);
  SetControlId(selectAll_, QString::number(item_list_live_ctl::kSelectAll), "button");
  SetControlId(unselectAll_, QString::number(item_list_live_ctl::kUnselectAll), "button");
  SetWindowClass(this, WindowKind::ItemListLivePage);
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
  // This first Refresh draws every row, because no row has been drawn yet.
  Refresh();
}

int ItemListLivePageView::Refresh() {
  const ItemListLiveDisplay& display = page_.Display();
  if (everDrawn_ && display.revision == drawnRevision_) {
    return 0;
  }
  int touched = 0;
  for (std::size_t slot = 0; slot < kItemListSlotCount; ++slot) {
    RowWidgets& widgets = rows_[slot];
    const ItemListLiveRowDisplay& shown = display.rows[slot];
    // A slot is drawn when it has never been drawn or when its own revision moved; touched counts
    // these slots.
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

void ItemListLivePageView::DrawRow(RowWidgets& widgets, const ItemListLiveRowDisplay& row) {
  ItemListLiveRowDisplay& drawn = widgets.drawn;
  // On a first draw the stored copy holds only defaults, so every property is set regardless of
  // it.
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
  // The whole row is copied, including its revision, which Refresh compares against next time.
  drawn = row;
  widgets.everDrawn = true;
}

void ItemListLivePageView::DrawButtons(const ItemListLiveDisplay& display) {
  const QString selectText = QString::fromStdString(display.selectAllText);
  if (selectAll_->text() != selectText) {
    selectAll_->setText(selectText);
  }
  const QString unselectText = QString::fromStdString(display.unselectAllText);
  if (unselectAll_->text() != unselectText) {
    unselectAll_->setText(unselectText);
  }
  // The enabled state is set on each refresh that is not skipped, without a comparison.
  selectAll_->setEnabled(display.buttonsEnabled);
  unselectAll_->setEnabled(display.buttonsEnabled);
}
