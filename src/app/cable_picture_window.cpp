/*
 * Picks one of seven cable pictures by index and builds the window caption from that cable's
 * header text, with colons and trailing spaces removed. Both the caption and the picture number
 * come from tables indexed by the clamped cable index.
 */
#include "app/cable_picture_window.h"

#include <algorithm>
#include <array>

#include "lang/text_table.h"

namespace {

constexpr std::array<TextId, CablePictureWindow::kCableCount> kCableHeaders{
    TX_MODELS_WITHOUT_CABLE, TX_MODELS_CABLE_C1, TX_MODELS_CABLE_C2, TX_MODELS_CABLE_C3,
    TX_MODELS_CABLE_C4,      TX_MODELS_CABLE_C5, TX_MODELS_CABLE_C6,
};
constexpr std::array<int, CablePictureWindow::kCableCount> kPictureResources{200, 196, 205, 201,
                                                                             202, 203, 204};

}  // namespace

CablePictureWindow::CablePictureWindow(const TextTable& texts, int cableIndex)
    : cable_(cableIndex >= 0 && cableIndex < kCableCount ? cableIndex : 0) {
  caption_ = texts.Text(kCableHeaders[static_cast<std::size_t>(cable_)]);
  // Every colon goes, then trailing spaces: a header "Cable C1: " becomes "Cable C1".
  caption_.erase(std::remove(caption_.begin(), caption_.end(), ':'), caption_.end());
  while (!caption_.empty() && caption_.back() == ' ') {
    caption_.pop_back();
  }
  closeText_ = texts.Text(TX_CLOSE);
}

int CablePictureWindow::PictureResource() const {
  return kPictureResources[static_cast<std::size_t>(cable_)];
}
