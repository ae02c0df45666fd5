/*
 * Shows the error counter page as three side-by-side groups of caption, right-aligned value and
 * unit, one grid row per counter, built once from the page's display. Refresh compares revisions:
 * the display's revision lets an unchanged display skip all work, and each row's revision picks
 * the rows that DrawRow redraws, setting only the texts that changed. Refresh returns how many
 * rows it drew.
 */
#include "ui/error_counter_page_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/control_id.h"
#include "ui/live_text.h"

namespace {

// Rows per column: 23, 22 and 22 side by side.
constexpr std::size_t kColumnStarts[] = {0, 23, 45, kErrorCounterCount};
constexpr int kColumnsPerGroup = 3;  // label, count, unit

// A count is one byte; the label keeps that size, so a new count never moves the layout.
constexpr char kWidestValue[] = "000";

}  // namespace

ErrorCounterPageView::ErrorCounterPageView(ErrorCounterPage& page, QWidget* parent)
    : QWidget(parent), page_(page) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  for (std::size_t column = 0; column + 1 < std::size(kColumnStarts); ++column) {
    // Each group takes three grid columns plus one spacer, so the groups start at columns 0, 4 and
    // 8.
    const int firstColumn = static_cast<int>(column) * (kColumnsPerGroup + 1);
    for (std::size_t row = kColumnStarts[column]; row < kColumnStarts[column + 1]; ++row) {
      RowWidgets& widgets = rows_[row];
      // The line restarts at 0 in each group, so the groups share grid rows.
      const int line = static_cast<int>(row - kColumnStarts[column]);
      widgets.caption = new QLabel(this);
      widgets.value = new LiveText(this, QString::fromLatin1(kWidestValue), Qt::AlignRight);
      widgets.unit = new QLabel(this);
      grid->addWidget(widgets.caption, line, firstColumn);
      grid->addWidget(widgets.value, line, firstColumn + 1, Qt::AlignRight);
      grid->addWidget(widgets.unit, line, firstColumn + 2);
      // A row is named by the identifier it shows.
      const QString id = QString::number(page_.Display().rows[row].lid);
      SetControlId(widgets.caption, id, "label");
      SetControlId(widgets.value, id + ".value", "label");
      SetControlId(widgets.unit, id + ".unit", "label");
    }
    // A gap only between groups: spacer columns 3 and 7, none after the last group.
    if (column + 2 < std::size(kColumnStarts)) {
      grid->setColumnMinimumWidth(firstColumn + kColumnsPerGroup, 18);  // gap between groups
    }
  }
  // Stretch on the first row below the longest group keeps the rows packed at the top.
  grid->setRowStretch(static_cast<int>(kColumnStarts[1]), 1);
  SetWindowClass(this, WindowKind::ErrorCounterPage);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  // everDrawn_ is still false, so this first Refresh draws every row.
  Refresh();
}

int ErrorCounterPageView::Refresh() {
  const ErrorCounterDisplay& display = page_.Display();
  // An unchanged display revision returns 0 without looking at any row.
  if (everDrawn_ && display.revision == drawnRevision_) {
    return 0;
  }
  int touched = 0;
  for (std::size_t row = 0; row < kErrorCounterCount; ++row) {
    RowWidgets& widgets = rows_[row];
    const ErrorCounterRowDisplay& shown = display.rows[row];
    // A row is drawn on its first pass or when its own revision moved.
    if (!widgets.everDrawn || shown.revision != widgets.drawn.revision) {
      DrawRow(widgets, shown);
      ++touched;
    }
  }
  drawnRevision_ = display.revision;
  everDrawn_ = true;
  return touched;
}

void ErrorCounterPageView::DrawRow(RowWidgets& widgets, const ErrorCounterRowDisplay& row) {
  ErrorCounterRowDisplay& drawn = widgets.drawn;
  // The first draw sets all three texts, since the default drawn copy could match the row.
  const bool all = !widgets.everDrawn;
  if (all || drawn.caption != row.caption) {
    widgets.caption->setText(Utf8(row.caption));
  }
  if (all || drawn.value != row.value) {
    widgets.value->SetText(Utf8(row.value));
  }
  if (all || drawn.unit != row.unit) {
    widgets.unit->setText(Utf8(row.unit));
  }
  // The copy is what the next call compares against.
  drawn = row;
  widgets.everDrawn = true;
}
