/*
 * Shows the item-list error-codes page: a scrolled failures list, one list per snapshot row, and a
 * grid of counter labels for counters kFirstShownCounter up to kItemCounterCount. Refresh returns
 * at once when the display's overall revision is unchanged. Otherwise it compares separate
 * revisions for failures, snapshots and counters, and within the snapshots it compares each row's
 * value. That way a list is rebuilt only when its own part changed, which Rebuilds lets a caller
 * observe. The read-back accessors answer empty or zero for indexes outside their range.
 */
#include "ui/item_list_codes_page_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

#include "ui/column_list.h"
#include "ui/control_id.h"

namespace {

// Control ids of the three lists; a list's cells are "<id>.<row>.<column>", its headers
// "<id>.header.<column>". Counter k is "counter.<k>", with ".value" and ".unit".
constexpr const char* kListIds[ItemListCodesPageView::kListCount] = {"failures", "snapshot_1",
                                                                     "snapshot_2"};

// Failure rows shown without scrolling.
constexpr int kVisibleFailureRows = 5;
// Counter rows per column: 1..9 on the left, 10..18 on the right.
constexpr std::size_t kCountersPerColumn = 9;
constexpr int kFieldsPerCounter = 3;  // label, count, "times"

}  // namespace

ItemListCodesPageView::ItemListCodesPageView(ItemListCodesPage& page, QWidget* parent)
    : QWidget(parent), page_(page) {
  SetWindowClass(this, WindowKind::ItemListCodesPage);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(6);
  for (std::size_t i = 0; i < kListCount; ++i) {
    lists_[i] = std::make_unique<ColumnList>(this, kListIds[i]);
  }
  // However many failures the ECU reports, the snapshots and counters stay in sight.
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(lists_[kFailureList]->Frame());
  // There are no captions on this page, so the row height comes from the view's own font. For
  // example, a 17-pixel font gives 18 * 6 + 8 = 116 pixels for five rows plus the header.
  const int rowHeight = fontMetrics().height() + 1;
  scroll->setMinimumHeight(rowHeight * (kVisibleFailureRows + 1) + 8);
  layout->addWidget(scroll, 1);
  // The snapshot lists follow below the scroll area, unscrolled, in snapshot order.
  for (std::size_t i = kFailureList + 1; i < kListCount; ++i) {
    layout->addWidget(lists_[i]->Frame());
  }

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  for (std::size_t k = kFirstShownCounter; k < kItemCounterCount; ++k) {
    const std::size_t index = k - kFirstShownCounter;
    const int line = static_cast<int>(index % kCountersPerColumn);
    const int first = static_cast<int>(index / kCountersPerColumn) * (kFieldsPerCounter + 1);
    CounterWidgets& widgets = counters_[k];
    widgets.label = new QLabel(this);
    widgets.value = new QLabel(this);
    widgets.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width holds five digits, so counts of up to five digits keep the column steady.
    widgets.value->setMinimumWidth(widgets.value->fontMetrics().horizontalAdvance("00000"));
    widgets.unit = new QLabel(this);
    grid->addWidget(widgets.label, line, first);
    grid->addWidget(widgets.value, line, first + 1);
    grid->addWidget(widgets.unit, line, first + 2);
    const QString id = "counter." + QString::number(k);
    SetControlId(widgets.label, id, "label");
    SetControlId(widgets.value, id + ".value", "label");
    SetControlId(widgets.unit, id + ".unit", "label");
  }
  // The left group uses grid columns 0 to 2, so column 3 stays empty as the gap.
  grid->setColumnMinimumWidth(kFieldsPerCounter, 24);  // gap between the two columns
  // Column 8 lies past both groups, so any spare width collects there rather than spreading the
  // counter fields apart.
  grid->setColumnStretch(2 * (kFieldsPerCounter + 1), 1);
  layout->addLayout(grid);
  Refresh();
}

ItemListCodesPageView::~ItemListCodesPageView() = default;

bool ItemListCodesPageView::Refresh() {
  const ItemListCodesDisplay& display = page_.Display();
  if (everDrawn_ && display.revision == drawnRevision_) {
    return false;
  }
  // Column sets are handed to every list on each redraw, whichever part of the display changed.
  lists_[kFailureList]->SetColumns(display.failureColumns);
  for (std::size_t row = 0; row < kSnapshotRowCount; ++row) {
    lists_[kFailureList + 1 + row]->SetColumns(display.snapshotColumns);
  }
  // The first draw ignores the part revisions, since drawnFailures_ starts at 0 and could equal a
  // fresh revision.
  if (!everDrawn_ || display.failuresRevision != drawnFailures_) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& failure : display.failures) {
      // Each failure string becomes a one-cell row.
      rows.push_back({failure});
    }
    lists_[kFailureList]->SetRows(rows);
    drawnFailures_ = display.failuresRevision;
  }
  if (!everDrawn_ || display.snapshotsRevision != drawnSnapshots_) {
    for (std::size_t row = 0; row < kSnapshotRowCount; ++row) {
      // Only the row that changed is rebuilt.
      const auto& snapshot = display.snapshots[row];
      // Two optionals compare equal when both are empty or both hold equal rows, so a row that
      // stays empty is skipped as well.
      if (everDrawn_ && snapshot == drawnSnapshotRows_[row]) {
        continue;
      }
      std::vector<std::vector<std::string>> rows;
      // An empty snapshot leaves rows empty, so that list is cleared to zero rows.
      if (snapshot) {
        rows.emplace_back(snapshot->begin(), snapshot->end());
      }
      lists_[kFailureList + 1 + row]->SetRows(rows);
      // The copy kept here is what the next comparison in this loop is made against.
      drawnSnapshotRows_[row] = snapshot;
    }
    drawnSnapshots_ = display.snapshotsRevision;
  }
  if (!everDrawn_ || display.countersRevision != drawnCounters_) {
    for (std::size_t k = kFirstShownCounter; k < kItemCounterCount; ++k) {
      const ItemCounterRow& row = display.counters[k];
      CounterWidgets& widgets = counters_[k];
      // Each of the three labels of a counter is paired with its source text and set only when the
      // shown text differs.
      for (const auto& [label, text] :
           {std::pair{widgets.label, &row.label}, std::pair{widgets.value, &row.value},
            std::pair{widgets.unit, &row.unit}}) {
        const QString shown = Utf8(*text);
        if (label->text() != shown) {
          label->setText(shown);
        }
      }
    }
    drawnCounters_ = display.countersRevision;
  }
  // The overall revision is recorded last, after every part has been brought up to date.
  drawnRevision_ = display.revision;
  everDrawn_ = true;
  return true;
}

QString ItemListCodesPageView::CellText(std::size_t list, int row, int column) const {
  return list < kListCount ? lists_[list]->Text(row, column) : QString();
}

int ItemListCodesPageView::RowCount(std::size_t list) const {
  return list < kListCount ? lists_[list]->Rows() : 0;
}

int ItemListCodesPageView::ColumnCount(std::size_t list) const {
  return list < kListCount ? lists_[list]->Columns() : 0;
}

int ItemListCodesPageView::Rebuilds(std::size_t list) const {
  return list < kListCount ? lists_[list]->Rebuilds() : 0;
}

QString ItemListCodesPageView::CounterText(std::size_t k, int field) const {
  // Counters below kFirstShownCounter never got widgets, and their pointers stay null. They
  // therefore answer empty, like an index past the end.
  if (k < kFirstShownCounter || k >= kItemCounterCount) {
    return {};
  }
  const CounterWidgets& widgets = counters_[k];
  // Field 0 is the label, 1 the count and 2 the unit; any other field is empty.
  switch (field) {
    case 0:
      return widgets.label->text();
    case 1:
      return widgets.value->text();
    case 2:
      return widgets.unit->text();
    default:
      return {};
  }
}
