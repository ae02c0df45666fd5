/*
 * Builds the Active tests page as a grid of column groups, each holding one caption and one Start
 * button per test, placed as kActiveTestLayout lists them. It keeps their texts and enabled state
 * in line with the ActiveTestPage logic. Widgets are stored by a test's position in kActiveTests,
 * not by its grid place, so Refresh and the accessors walk that order. A click passes the test's
 * index to StartTest. Refresh redraws only when the display revision changed.
 */
#include "ui/active_test_page_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/control_id.h"

namespace {

// Each group spans these two grid columns plus one gap column, so group n starts at grid column n
// × 3.
constexpr int kColumnsPerGroup = 2;  // caption, Start

// A linear search maps a test index to its position in kActiveTests. It returns kActiveTestCount
// when the index is not found, and the constructor takes that as a column's end.
std::size_t PositionOf(std::uint16_t index) {
  for (std::size_t i = 0; i < kActiveTestCount; ++i) {
    if (kActiveTests[i].index == index) {
      return i;
    }
  }
  return kActiveTestCount;
}

}  // namespace

ActiveTestPageView::ActiveTestPageView(ActiveTestPage& page, QWidget* parent)
    : QWidget(parent), page_(page) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);
  int rows = 0;
  for (std::size_t column = 0; column < kActiveTestColumns; ++column) {
    // For example, column 2 starts at grid column 2 × 3 = 6.
    const int firstColumn = static_cast<int>(column) * (kColumnsPerGroup + 1);
    int line = 0;
    for (const std::uint16_t index : kActiveTestLayout[column]) {
      const std::size_t i = PositionOf(index);
      // The first layout entry not found in kActiveTests ends its column, and any entries after it
      // in that column are skipped.
      if (i == kActiveTestCount) {
        break;  // the column ends here
      }
      captions_[i] = new QLabel(this);
      buttons_[i] = new QPushButton(this);
      // Buttons start disabled; Refresh at the end of the constructor sets them as the display
      // says.
      buttons_[i]->setEnabled(false);
      // A caption is named after its button.
      const QString id = QString::number(kActiveTests[i].controlId);
      SetControlId(buttons_[i], id, "button");
      SetControlId(captions_[i], id + ".caption", "label");
      grid->addWidget(captions_[i], line, firstColumn);
      grid->addWidget(buttons_[i], line, firstColumn + 1);
      // The lambda captures the test's index, not its position, because StartTest takes the index.
      connect(buttons_[i], &QPushButton::clicked, this, [this, index] { page_.StartTest(index); });
      ++line;
    }
    // rows follows the tallest column, so the stretch row goes below all of them.
    rows = std::max(rows, line);
    if (column + 1 < kActiveTestColumns) {
      // The gap is set only between groups, at the third grid column of each group.
      grid->setColumnMinimumWidth(firstColumn + kColumnsPerGroup, 24);  // gap between groups
    }
  }
  // A stretching row below the tests and a stretching column right of the last group keep the
  // controls packed in the top-left corner.
  grid->setRowStretch(rows, 1);
  grid->setColumnStretch(static_cast<int>(kActiveTestColumns) * (kColumnsPerGroup + 1), 1);
  SetWindowClass(this, WindowKind::ActiveTestPage);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  Refresh();
}

bool ActiveTestPageView::Refresh() {
  const ActiveTestDisplay& display = page_.Display();
  // everDrawn_ forces the first draw even when the display's revision equals the initial 0.
  if (everDrawn_ && display.revision == drawnRevision_) {
    return false;
  }
  // Every button shows the same start text.
  const QString start = Utf8(display.startText);
  for (std::size_t i = 0; i < kActiveTestCount; ++i) {
    const QString caption = Utf8(display.captions[i]);
    if (captions_[i]->text() != caption) {
      captions_[i]->setText(caption);
    }
    if (buttons_[i]->text() != start) {
      buttons_[i]->setText(start);
    }
    // The enabled state is applied to every button on each redraw, whether or not it changed.
    buttons_[i]->setEnabled(display.buttonsEnabled);
  }
  drawnRevision_ = display.revision;
  everDrawn_ = true;
  return true;
}
