#pragma once

#include <QDialog>

class CDlgDialog10;

// The Models window: the four sections with their cable headers and model lists, a picture
// beside each that opens the cable's connection picture, the note and Close. Its texts are read
// when it opens.
class CDlgDialog10View : public QDialog {
 public:
  explicit CDlgDialog10View(CDlgDialog10& dialog, QWidget* parent = nullptr);

  void reject() override;

 private:
  CDlgDialog10& dialog_;
};
