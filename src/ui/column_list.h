#pragma once

#include <QString>
#include <string>
#include <vector>

#include "ecu/trouble_code_numbers.h"

class QFrame;
class QGridLayout;
class QLabel;
class QWidget;

// A list of text rows under a header of columns, each column as wide as the layout text says.
// Cells are labels, so a window dump shows every one of them ("<id>.header.<column>",
// "<id>.<row>.<column>"). The code pages show their lists with it.
class ColumnList {
 public:
  ColumnList(QWidget* parent, QString id);

  QFrame* Frame() const { return frame_; }

  void SetColumns(const std::vector<ListColumn>& columns);
  // Shows these rows; labels are kept and only changed texts are set again.
  void SetRows(const std::vector<std::vector<std::string>>& rows);

  // The text of a cell; row -1 is the header.
  QString Text(int row, int column) const;
  int Rows() const { return static_cast<int>(cells_.size()); }
  int Columns() const { return static_cast<int>(headers_.size()); }
  int Width(int column) const;
  // How often the rows were set: a page sets them only when they changed.
  int Rebuilds() const { return rebuilds_; }

 private:
  QString id_;
  QFrame* frame_ = nullptr;
  QGridLayout* grid_ = nullptr;
  std::vector<QLabel*> headers_;
  std::vector<std::vector<QLabel*>> cells_;
  std::vector<ListColumn> columns_;
  int rebuilds_ = 0;
};

// A trouble code as a list row: code, description.
std::vector<std::string> CodeRow(const ShownTroubleCode& code);
