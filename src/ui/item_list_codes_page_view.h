#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "ecu/item_list_codes_page.h"

class QLabel;
class ColumnList;

// The item-list family's "Error codes" page on screen: the current failures, the two snapshot
// rows, each in its own list, and the failure counters in two columns of rows (label, count,
// "times"). Each list is redrawn only when its own texts changed.
class ItemListCodesPageView : public QWidget {
 public:
  explicit ItemListCodesPageView(ItemListCodesPage& page, QWidget* parent = nullptr);
  ~ItemListCodesPageView() override;

  // Brings the widgets in line with the page's display state; call after every page tick.
  // Returns whether anything had to be redrawn.
  bool Refresh();

  // The lists: the failures, then snapshot rows 1 and 2.
  static constexpr std::size_t kFailureList = 0;
  static constexpr std::size_t kListCount = 1 + kSnapshotRowCount;
  // The text of a cell, or of a column header with row -1; empty past the list's end.
  QString CellText(std::size_t list, int row, int column) const;
  int RowCount(std::size_t list) const;
  int ColumnCount(std::size_t list) const;
  // How many times each list was rebuilt.
  int Rebuilds(std::size_t list) const;
  // Counter k (1..18): label, count and unit as shown.
  QString CounterText(std::size_t k, int field) const;

 private:
  struct CounterWidgets {
    QLabel* label = nullptr;
    QLabel* value = nullptr;
    QLabel* unit = nullptr;
  };

  ItemListCodesPage& page_;
  std::array<std::unique_ptr<ColumnList>, kListCount> lists_;
  std::array<CounterWidgets, kItemCounterCount> counters_{};
  std::uint32_t drawnRevision_ = 0;
  std::uint32_t drawnFailures_ = 0;
  std::uint32_t drawnSnapshots_ = 0;
  std::uint32_t drawnCounters_ = 0;
  std::array<std::optional<SnapshotRow>, kSnapshotRowCount> drawnSnapshotRows_;
  bool everDrawn_ = false;
};
