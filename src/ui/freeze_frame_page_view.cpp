/*
 * Shows the freeze-frame page as five captioned ColumnList lists stacked vertically, with only the
 * current-errors list inside a scroll area. Refresh reads the page's FreezeFrameDisplay and
 * returns at once when its revision matches the last one drawn. Otherwise it resets every caption,
 * column set and row set from that display. The accessors read cells and sizes back by list index
 * and answer empty or zero for an index at or past kListCount.
 */
#include "ui/freeze_frame_page_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "ui/column_list.h"
#include "ui/control_id.h"

namespace {

// Control ids of the five lists, in the page's order; a list's cells are "<id>.<row>.<column>",
// its headers "<id>.header.<column>".
constexpr const char* kListIds[FreezeFramePageView::kListCount] = {
    "current_errors", "stored_errors", "first_error", "second_error", "third_error"};

// Rows of the current errors shown without scrolling.
constexpr int kVisibleCurrentRows = 6;

}  // namespace

FreezeFramePageView::FreezeFramePageView(FreezeFramePage& page, QWidget* parent)
    : QWidget(parent), page_(page) {
  SetWindowClass(this, WindowKind::FreezeFramePage);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  for (std::size_t i = 0; i < kListCount; ++i) {
    captions_[i] = new QLabel(this);
    SetControlId(captions_[i], QString(kListIds[i]) + ".caption", "label");
    lists_[i] = std::make_unique<ColumnList>(this, kListIds[i]);
    layout->addWidget(captions_[i]);
    if (i == kCaptionCurrentErrors) {
      // However many codes the ECU reports, the stored errors stay in sight below them.
      auto* scroll = new QScrollArea(this);
      scroll->setWidgetResizable(true);
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setWidget(lists_[i]->Frame());
      // One row is the caption font's line height plus one, and room is kept for six rows plus the
      // header row. For example, a 15-pixel font gives 16 * 7 + 8 = 120 pixels minimum.
      const int rowHeight = captions_[i]->fontMetrics().height() + 1;
      scroll->setMinimumHeight(rowHeight * (kVisibleCurrentRows + 1) + 8);
      layout->addWidget(scroll, 1);
    } else {
      layout->addWidget(lists_[i]->Frame());
    }
  }
  layout->addStretch(0);
  // everDrawn_ is still false here, so this first call fills every widget before the view is
  // shown.
  Refresh();
}

FreezeFramePageView::~FreezeFramePageView() = default;

bool FreezeFramePageView::Refresh() {
  const FreezeFrameDisplay& display = page_.Display();
  // The revision is trusted only after a first draw, because drawnRevision_ starts at 0 and a
  // fresh display may carry revision 0 too.
  if (everDrawn_ && display.revision == drawnRevision_) {
    return false;
  }
  for (std::size_t i = 0; i < kListCount; ++i) {
    const QString caption = Utf8(display.captions[i]);
    if (captions_[i]->text() != caption) {
      captions_[i]->setText(caption);
    }
  }
  lists_[kCaptionCurrentErrors]->SetColumns(display.currentColumns);
  lists_[kCaptionStoredErrors]->SetColumns(display.storedColumns);
  for (std::size_t f = 0; f < kFreezeFrameCount; ++f) {
    // All three freeze-frame lists share one column set.
    lists_[kCaptionFirstError + f]->SetColumns(display.frameColumns);
  }
  std::vector<std::vector<std::string>> current;
  for (const ShownTroubleCode& code : display.currentErrors) {
    current.push_back(CodeRow(code));
  }
  lists_[kCaptionCurrentErrors]->SetRows(current);
  std::vector<std::vector<std::string>> stored;
  for (const ShownTroubleCode& code : display.storedErrors) {
    stored.push_back(CodeRow(code));
  }
  lists_[kCaptionStoredErrors]->SetRows(stored);
  for (std::size_t f = 0; f < kFreezeFrameCount; ++f) {
    const FreezeValues& values = display.frameValues[f];
    // Each freeze-frame list gets exactly one row, made of that frame's values in order.
    lists_[kCaptionFirstError + f]->SetRows(
        {std::vector<std::string>(values.begin(), values.end())});
  }
  drawnRevision_ = display.revision;
  everDrawn_ = true;
  return true;
}

QString FreezeFramePageView::CellText(std::size_t list, int row, int column) const {
  // Only the list index is checked here; row and column go to ColumnList as given.
  return list < kListCount ? lists_[list]->Text(row, column) : QString();
}

int FreezeFramePageView::RowCount(std::size_t list) const {
  return list < kListCount ? lists_[list]->Rows() : 0;
}

int FreezeFramePageView::ColumnCount(std::size_t list) const {
  return list < kListCount ? lists_[list]->Columns() : 0;
}

int FreezeFramePageView::ColumnWidth(std::size_t list, int column) const {
  return list < kListCount ? lists_[list]->Width(column) : 0;
}
