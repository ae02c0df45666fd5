#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "ecu/error_counter_page.h"

class LiveText;
class QLabel;

// The "Error times" page on screen: three columns of counter rows (label, count, unit). It
// redraws only what changed since it last drew.
class ErrorCounterPageView : public QWidget {
 public:
  explicit ErrorCounterPageView(ErrorCounterPage& page, QWidget* parent = nullptr);

  // Brings the widgets in line with the page's display state; call after every page tick.
  // Returns how many rows it had to touch (0 when nothing changed).
  int Refresh();

 private:
  struct RowWidgets {
    QLabel* caption = nullptr;
    LiveText* value = nullptr;
    QLabel* unit = nullptr;
    ErrorCounterRowDisplay drawn;  // what the widgets show
    bool everDrawn = false;
  };

  void DrawRow(RowWidgets& widgets, const ErrorCounterRowDisplay& row);

  ErrorCounterPage& page_;
  std::array<RowWidgets, kErrorCounterCount> rows_;
  std::uint32_t drawnRevision_ = 0;
  bool everDrawn_ = false;
};
