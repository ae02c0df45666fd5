#pragma once

#include <string>

class TextTable;

// Control ids of the connection picture window, as scripts click and dumps show them.
namespace cable_picture_ctl {
constexpr int kClose = 1;
constexpr int kPicture = 2301;
}  // namespace cable_picture_ctl

// The connection picture window's logic: which cable's picture it shows and its caption, the
// cable's header without the colon.
class CablePictureWindow {
 public:
  static constexpr int kCableCount = 7;  // without cable, C1 .. C6
  static constexpr int kExtraHeight = 25;

  struct Size {
    int width = 0;
    int height = 0;
  };

  // cableIndex 0 .. 6; anything else is taken as 0.
  CablePictureWindow(const TextTable& texts, int cableIndex);

  int CableIndex() const { return cable_; }
  const std::string& Caption() const { return caption_; }
  const std::string& CloseText() const { return closeText_; }
  // The number that names the cable's picture (200, 196, 205, 201, 202, 203, 204); a dump shows
  // it as "bitmap N".
  int PictureResource() const;
  // The window is as wide as the picture and 25 pixels taller.
  static Size WindowSize(int pictureWidth, int pictureHeight) {
    return Size{pictureWidth, pictureHeight + kExtraHeight};
  }

  void Close() { done_ = true; }
  bool IsDone() const { return done_; }

 private:
  int cable_;
  std::string caption_;
  std::string closeText_;
  bool done_ = false;
};
