#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ecu/freeze_frame_page.h"

class QLabel;
class ColumnList;

// The "Error codes" page of the identifier-polled family on screen: the current errors, the last
// three errors and one freeze-frame row for each, every list under its caption.
class FreezeFramePageView : public QWidget {
 public:
  explicit FreezeFramePageView(FreezeFramePage& page, QWidget* parent = nullptr);
  ~FreezeFramePageView() override;

  // Brings the widgets in line with the page's display state; call after every page tick.
  // Returns whether anything had to be redrawn.
  bool Refresh();

  // The five lists in the page's order (current, stored, first, second, third), for tests.
  static constexpr std::size_t kListCount = kFreezeCaptionCount;
  // The text of a cell, or of a column header with row -1; empty past the list's end.
  QString CellText(std::size_t list, int row, int column) const;
  int RowCount(std::size_t list) const;
  int ColumnCount(std::size_t list) const;
  int ColumnWidth(std::size_t list, int column) const;

 private:
  FreezeFramePage& page_;
  std::array<QLabel*, kListCount> captions_{};
  std::array<std::unique_ptr<ColumnList>, kListCount> lists_;
  std::uint32_t drawnRevision_ = 0;
  bool everDrawn_ = false;
};
