#include "ui/abs_page_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "ui/control_id.h"

namespace {

// Control ids of the two lists; a list's cells are "<id>.<row>.<column>", its headers
// "<id>.header.<column>".
constexpr const char* kListIds[AbsPageView::kListCount] = {"current_errors", "stored_errors"};

// Rows of each list shown without scrolling.
constexpr int kVisibleRows = 8;

}  // namespace

// A list of codes under a header of columns, each column as wide as the layout text says.
// Cells are labels, so a window dump shows every one of them.
class AbsCodeList {
 public:
  AbsCodeList(QWidget* parent, QString id) : id_(std::move(id)) {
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

  void SetRows(const std::vector<ShownTroubleCode>& codes) {
    while (cells_.size() > codes.size()) {
      for (QLabel* cell : cells_.back()) {
        delete cell;
      }
      cells_.pop_back();
    }
    for (std::size_t r = 0; r < codes.size(); ++r) {
      if (r == cells_.size()) {
        std::array<QLabel*, 2> line{};
        for (std::size_t c = 0; c < line.size(); ++c) {
          line[c] = new QLabel(frame_);
          line[c]->setTextFormat(Qt::PlainText);
          SetControlId(line[c], id_ + "." + QString::number(r) + "." + QString::number(c), "label");
          grid_->addWidget(line[c], static_cast<int>(r) + 1, static_cast<int>(c));
          line[c]->show();
        }
        cells_.push_back(line);
      }
      SetText(cells_[r][0], codes[r].code);
      SetText(cells_[r][1], codes[r].description);
    }
  }

  QString Text(int row, int column) const {
    if (row < 0) {
      return column >= 0 && column < static_cast<int>(headers_.size()) ? headers_[column]->text()
                                                                       : QString();
    }
    if (row >= static_cast<int>(cells_.size()) || column < 0 || column >= 2) {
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
  static void SetText(QLabel* label, const std::string& text) {
    const QString shown = Utf8(text);
    if (label->text() != shown) {
      label->setText(shown);
    }
  }

  QString id_;
  QFrame* frame_ = nullptr;
  QGridLayout* grid_ = nullptr;
  std::vector<QLabel*> headers_;
  std::vector<std::array<QLabel*, 2>> cells_;  // code, description
  std::vector<ListColumn> columns_;
};

AbsPageView::AbsPageView(AbsPage& page, QWidget* parent) : QWidget(parent), page_(page) {
  SetWindowClass(this, WindowKind::AbsPage);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  for (std::size_t i = 0; i < kListCount; ++i) {
    captions_[i] = new QLabel(this);
    SetControlId(captions_[i], QString(kListIds[i]) + ".caption", "label");
    lists_[i] = std::make_unique<AbsCodeList>(this, kListIds[i]);
    // However many codes the ECU reports, both lists stay in sight.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(lists_[i]->Frame());
    const int rowHeight = captions_[i]->fontMetrics().height() + 1;
    scroll->setMinimumHeight(rowHeight * (kVisibleRows + 1) + 8);
    layout->addWidget(captions_[i]);
    layout->addWidget(scroll, 1);
  }
  Refresh();
}

AbsPageView::~AbsPageView() = default;

bool AbsPageView::Refresh() {
  const AbsDisplay& display = page_.Display();
  if (everDrawn_ && display.revision == drawnRevision_) {
    return false;
  }
  const std::string* captions[kListCount] = {&display.currentCaption, &display.storedCaption};
  const std::vector<ShownTroubleCode>* codes[kListCount] = {&display.currentErrors,
                                                            &display.storedErrors};
  for (std::size_t i = 0; i < kListCount; ++i) {
    const QString caption = Utf8(*captions[i]);
    if (captions_[i]->text() != caption) {
      captions_[i]->setText(caption);
    }
    lists_[i]->SetColumns(display.columns);
    lists_[i]->SetRows(*codes[i]);
  }
  drawnRevision_ = display.revision;
  everDrawn_ = true;
  return true;
}

QString AbsPageView::CellText(std::size_t list, int row, int column) const {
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
