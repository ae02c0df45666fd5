#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "ecu/abs_page.h"

class QLabel;
class ColumnList;

// The ABS page on screen: the current errors above the stored ones, each list under its caption.
class AbsPageView : public QWidget {
 public:
  explicit AbsPageView(AbsPage& page, QWidget* parent = nullptr);
  ~AbsPageView() override;

  // Brings the widgets in line with the page's display state; call after every page tick.
  // Returns whether anything had to be redrawn.
  bool Refresh();

  // The two lists, for tests.
  enum List : std::size_t { kCurrent, kStored, kListCount };
  // The text of a cell, or of a column header with row -1; empty past the list's end.
  QString CellText(std::size_t list, int row, int column) const;
  QString Caption(std::size_t list) const;
  int RowCount(std::size_t list) const;
  int ColumnCount(std::size_t list) const;
  int ColumnWidth(std::size_t list, int column) const;

 private:
  AbsPage& page_;
  std::array<QLabel*, kListCount> captions_{};
  std::array<std::unique_ptr<ColumnList>, kListCount> lists_;
  std::uint32_t drawnRevision_ = 0;
  bool everDrawn_ = false;
};
