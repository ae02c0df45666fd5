#pragma once

#include <QDialog>

class AboutWindow;
class ClickableLabel;
class QLabel;
class QPushButton;

// The About window: logo, title, description, the maker's web address as a link, the notice.
class AboutWindowView : public QDialog {
 public:
  AboutWindowView(AboutWindow& dialog, double displayScale, QWidget* parent = nullptr);

  void Render();
  void reject() override;

 private:
  AboutWindow& dialog_;
  QLabel* title_;
  QLabel* text_;
  ClickableLabel* web_;
  QLabel* notice_;
  QPushButton* close_;
};
