#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "ecu/item_list_live_page.h"

class LiveText;
class QCheckBox;
class QPushButton;

// The item-list family's live page on screen: three columns of parameter rows (check box, value,
// unit) and the two selection buttons. It redraws only what changed since it last drew.
class ItemListLivePageView : public QWidget {
 public:
  explicit ItemListLivePageView(ItemListLivePage& page, QWidget* parent = nullptr);

  // Brings the widgets in line with the page's display state; call after every page tick.
  // Returns how many rows it had to touch (0 when nothing changed).
  int Refresh();

 private:
  struct RowWidgets {
    QCheckBox* box = nullptr;
    LiveText* value = nullptr;
    LiveText* unit = nullptr;
    ItemListLiveRowDisplay drawn;  // what the widgets show
    bool everDrawn = false;
  };

  void DrawRow(RowWidgets& widgets, const ItemListLiveRowDisplay& row);
  void DrawButtons(const ItemListLiveDisplay& display);

  ItemListLivePage& page_;
  std::array<RowWidgets, kItemListSlotCount> rows_;
  QPushButton* selectAll_ = nullptr;
  QPushButton* unselectAll_ = nullptr;
  std::uint32_t drawnRevision_ = 0;
  bool everDrawn_ = false;
};
