#pragma once

#include <QDialog>

class CablePictureWindow;

// The connection picture window: the picture of one cable, real size, the window as wide as it
// and 25 pixels taller, which holds the Close button.
class CablePictureWindowView : public QDialog {
 public:
  explicit CablePictureWindowView(CablePictureWindow& dialog, QWidget* parent = nullptr);

  void reject() override;

 private:
  CablePictureWindow& dialog_;
};
