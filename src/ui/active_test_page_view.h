#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "ecu/active_test_page.h"

class QLabel;
class QPushButton;

// The "Active tests" page on screen: three columns of a caption with its Start button to its
// right. A click starts the test; the page reports the ECU's answer itself.
class ActiveTestPageView : public QWidget {
 public:
  explicit ActiveTestPageView(ActiveTestPage& page, QWidget* parent = nullptr);

  // Brings the widgets in line with the page's display state; call after every page tick.
  // Returns whether anything had to be redrawn.
  bool Refresh();

  // The caption and Start button of each test, in the order of kActiveTests; for tests.
  QLabel* Caption(std::size_t test) const { return captions_[test]; }
  QPushButton* StartButton(std::size_t test) const { return buttons_[test]; }

 private:
  ActiveTestPage& page_;
  std::array<QLabel*, kActiveTestCount> captions_{};
  std::array<QPushButton*, kActiveTestCount> buttons_{};
  std::uint32_t drawnRevision_ = 0;
  bool everDrawn_ = false;
};
