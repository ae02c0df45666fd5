#include "ui/freeze_frame_page_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "ui/control_id.h"

namespace {

// Control ids of the five lists, in the page's order; a list's cells are "<id>.<row>.<column>",
// its headers "<id>.header.<column>".
constexpr const char* kListIds[FreezeFramePageView::kListCount] = {
    "current_errors", "stored_errors", "first_error", "second_error", "third_error"};

// Rows of the current errors shown without scrolling.
constexpr int kVisibleCurrentRows = 6;

}  // namespace

// A list of text rows under a header of columns, each column as wide as the layout text says.
// Cells are labels, so a window dump shows every one of them.
class ReportList {
 public:
  ReportList(QWidget* parent, QString id) : id_(std::move(id)) {
    frame_ = new QFrame(parent);
    frame_->setFrameShape(QFrame::StyledPanel);
    frame_->setAutoFillBackground(true);
    frame_->setBackgroundRole(QPalette::Base);
    grid_ = new QGridLayout(frame_);
    grid_->setContentsMargins(4, 2, 4, 2);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(1);
    grid_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  }

  QFrame* Frame() const { return frame_; }

  void SetColumns(const std::vector<ListColumn>& columns) {
    if (columns == columns_ && !headers_.empty()) {
      return;
    }
    columns_ = columns;
    for (QLabel* header : headers_) {
      delete header;
    }
    headers_.clear();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
      auto* header = new QLabel(Utf8(columns[c].caption), frame_);
      QFont font = header->font();
      font.setBold(true);
      header->setFont(font);
      SetControlId(header, id_ + ".header." + QString::number(c), "label");
      grid_->addWidget(header, 0, c);
      grid_->setColumnMinimumWidth(c, columns[c].width);
      header->show();
      headers_.push_back(header);
    }
  }

  void SetRows(const std::vector<std::vector<std::string>>& rows) {
    while (cells_.size() > rows.size()) {
      for (QLabel* cell : cells_.back()) {
        delete cell;
      }
      cells_.pop_back();
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (r == cells_.size()) {
        cells_.emplace_back();
      }
      std::vector<QLabel*>& line = cells_[r];
      for (std::size_t c = line.size(); c < rows[r].size(); ++c) {
        auto* cell = new QLabel(frame_);
        cell->setTextFormat(Qt::PlainText);
        SetControlId(cell, id_ + "." + QString::number(r) + "." + QString::number(c), "label");
        grid_->addWidget(cell, static_cast<int>(r) + 1, static_cast<int>(c));
        cell->show();
        line.push_back(cell);
      }
      for (std::size_t c = 0; c < line.size(); ++c) {
        const QString text = c < rows[r].size() ? Utf8(rows[r][c]) : QString();
        if (line[c]->text() != text) {
          line[c]->setText(text);
        }
      }
    }
  }

  QString Text(int row, int column) const {
    if (row < 0) {
      return column >= 0 && column < static_cast<int>(headers_.size()) ? headers_[column]->text()
                                                                       : QString();
    }
    if (row >= static_cast<int>(cells_.size()) || column < 0 ||
        column >= static_cast<int>(cells_[row].size())) {
      return {};
    }
    return cells_[row][column]->text();
  }
  int Rows() const { return static_cast<int>(cells_.size()); }
  int Columns() const { return static_cast<int>(headers_.size()); }
  int Width(int column) const {
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column].width : 0;
  }

 private:
  QString id_;
  QFrame* frame_ = nullptr;
  QGridLayout* grid_ = nullptr;
  std::vector<QLabel*> headers_;
  std::vector<std::vector<QLabel*>> cells_;
  std::vector<ListColumn> columns_;
};

namespace {

std::vector<std::string> CodeRow(const ShownTroubleCode& code) {
  return {code.code, code.description};
}

}  // namespace

FreezeFramePageView::FreezeFramePageView(FreezeFramePage& page, QWidget* parent)
    : QWidget(parent), page_(page) {
  SetWindowClass(this, WindowKind::FreezeFramePage);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  for (std::size_t i = 0; i < kListCount; ++i) {
    captions_[i] = new QLabel(this);
    SetControlId(captions_[i], QString(kListIds[i]) + ".caption", "label");
    lists_[i] = std::make_unique<ReportList>(this, kListIds[i]);
    layout->addWidget(captions_[i]);
    if (i == kCaptionCurrentErrors) {
      // However many codes the ECU reports, the stored errors stay in sight below them.
      auto* scroll = new QScrollArea(this);
      scroll->setWidgetResizable(true);
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setWidget(lists_[i]->Frame());
      const int rowHeight = captions_[i]->fontMetrics().height() + 1;
      scroll->setMinimumHeight(rowHeight * (kVisibleCurrentRows + 1) + 8);
      layout->addWidget(scroll, 1);
    } else {
      layout->addWidget(lists_[i]->Frame());
    }
  }
  layout->addStretch(0);
  Refresh();
}

FreezeFramePageView::~FreezeFramePageView() = default;

bool FreezeFramePageView::Refresh() {
  const FreezeFrameDisplay& display = page_.Display();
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
    lists_[kCaptionFirstError + f]->SetRows(
        {std::vector<std::string>(values.begin(), values.end())});
  }
  drawnRevision_ = display.revision;
  everDrawn_ = true;
  return true;
}

QString FreezeFramePageView::CellText(std::size_t list, int row, int column) const {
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
