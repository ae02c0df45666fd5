/*
 * Shows the ABS page's two trouble-code lists, current above stored, each a ColumnList inside its
 * own scroll area under a caption label. The AbsPage logic owns all content. Refresh compares the
 * display revision with the one last drawn and rebuilds both lists only when it changed, so
 * calling it after every tick costs little. The remaining accessors read back what is on screen by
 * list index, and return empty or zero for an index of kListCount or more.
 */
#include "ui/abs_page_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "ui/column_list.h"
#include "ui/control_id.h"

namespace {

// Control ids of the two lists; a list's cells are "<id>.<row>.<column>", its headers
// "<id>.header.<column>".
constexpr const char* kListIds[AbsPageView::kListCount] = {"current_errors", "stored_errors"};

// Rows of each list shown without scrolling.
constexpr int kVisibleRows = 8;

}  // namespace

AbsPageView::AbsPageView(AbsPage& page, QWidget* parent) : QWidget(parent), page_(page) {
  SetWindowClass(this, WindowKind::AbsPage);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  for (std::size_t i = 0; i < kListCount; ++i) {
    captions_[i] = new QLabel(this);
    SetControlId(captions_[i], QString(kListIds[i]) + ".caption", "label");
    lists_[i] = std::make_unique<ColumnList>(this, kListIds[i]);
    // However many codes the ECU reports, both lists stay in sight.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area shows the list's frame widget, not the ColumnList object itself.
    scroll->setWidget(lists_[i]->Frame());
    // The extra one in the multiplier is the header row. With a font height of 15 a row is 16 px,
    // so the minimum is 16 × 9 + 8 = 152 px.
    const int rowHeight = captions_[i]->fontMetrics().height() + 1;
    scroll->setMinimumHeight(rowHeight * (kVisibleRows + 1) + 8);
    layout->addWidget(captions_[i]);
    // Both scroll areas have stretch 1, so they share spare height equally.
    layout->addWidget(scroll, 1);
  }
  // The first call always draws, because everDrawn_ is still false.
  Refresh();
}

AbsPageView::~AbsPageView() = default;

bool AbsPageView::Refresh() {
  const AbsDisplay& display = page_.Display();
  // everDrawn_ covers the first call. Without it, a display whose revision is 0 would match the
  // initial drawnRevision_ of 0 and never be drawn.
  if (everDrawn_ && display.revision == drawnRevision_) {
    return false;
  }
  const std::string* captions[kListCount] = {&display.currentCaption, &display.storedCaption};
  const std::vector<ShownTroubleCode>* codes[kListCount] = {&display.currentErrors,
                                                            &display.storedErrors};
  for (std::size_t i = 0; i < kListCount; ++i) {
    const QString caption = Utf8(*captions[i]);
    // Captions are set only when they differ, whereas columns and rows are handed over again on
    // every redraw.
    if (captions_[i]->text() != caption) {
      captions_[i]->setText(caption);
    }
    lists_[i]->SetColumns(display.columns);
    std::vector<std::vector<std::string>> rows;
    for (const ShownTroubleCode& code : *codes[i]) {
      // Each trouble code becomes one row of cell strings through CodeRow.
      rows.push_back(CodeRow(code));
    }
    lists_[i]->SetRows(rows);
  }
  // The revision is recorded only after both lists have been updated.
  drawnRevision_ = display.revision;
  everDrawn_ = true;
  return true;
}

QString AbsPageView::CellText(std::size_t list, int row, int column) const {
  // A list index of kListCount or more yields an empty string instead of indexing past the arrays.
  return list < kListCount ? lists_[list]->Text(row, column) : QString();
}

QString AbsPageView::Caption(std::size_t list) const {
  return list < kListCount ? captions_[list]->text() : QString();
}

int AbsPageView::RowCount(std::size_t list) const {
  return list < kListCount ? lists_[list]->Rows() : 0;
}

int AbsPageView::ColumnCount(std::size_t list) const {
  return list < kListCount ? lists_[list]->Columns() : 0;
}

int AbsPageView::ColumnWidth(std::size_t list, int column) const {
  return list < kListCount ? lists_[list]->Width(column) : 0;
}
