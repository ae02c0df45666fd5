/*
 * Lays out a header row and rows of text labels in a grid inside a panel frame; headers sit in
 * grid row 0 and data row r in grid row r+1. SetColumns rebuilds the headers only when the columns
 * change, and SetRows grows, shrinks and rewrites the cell labels in place, so labels and their
 * dump ids last across updates.
 */
#include "ui/column_list.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <utility>

#include "ui/control_id.h"

ColumnList::ColumnList(QWidget* parent, QString id) : id_(std::move(id)) {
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

void ColumnList::SetColumns(const std::vector<ListColumn>& columns) {
  // The headers_ check makes the first call build even when columns_ already equals the new
  // columns.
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

void ColumnList::SetRows(const std::vector<std::vector<std::string>>& rows) {
  // Counted on every call, whether or not any text changed.
  ++rebuilds_;
  // Surplus rows are removed from the end, their labels deleted.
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
    // Labels are only added to a row, never removed; a shorter row keeps its extra labels and the
    // loop below blanks them: a row that had 3 cells and now gets 2 shows an empty third cell.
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
      // Only changed texts are set, so unchanged labels are not laid out again.
      if (line[c]->text() != text) {
        line[c]->setText(text);
      }
    }
  }
}

QString ColumnList::Text(int row, int column) const {
  // Any negative row reads a header; an index out of range gives an empty string.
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

int ColumnList::Width(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column].width : 0;
}

std::vector<std::string> CodeRow(const ShownTroubleCode& code) {
  return {code.code, code.description};
}
