#pragma once

#include <QDialog>

class ModelsWindow;

// The Models window: the four sections with their cable headers and model lists, a picture
// beside each that opens the cable's connection picture, the note and Close. Its texts are read
// when it opens.
class ModelsWindowView : public QDialog {
 public:
  explicit ModelsWindowView(ModelsWindow& dialog, QWidget* parent = nullptr);

  void reject() override;

 private:
  ModelsWindow& dialog_;
};
