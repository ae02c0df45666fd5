#pragma once

#include <QDialog>

class CDlgDialog9;
class ClickableLabel;
class QLabel;
class QPushButton;

// The About window: logo, title, description, the maker's web address as a link, the notice.
class CDlgDialog9View : public QDialog {
 public:
  CDlgDialog9View(CDlgDialog9& dialog, double displayScale, QWidget* parent = nullptr);

  void Render();
  void reject() override;

 private:
  CDlgDialog9& dialog_;
  QLabel* title_;
  QLabel* text_;
  ClickableLabel* web_;
  QLabel* notice_;
  QPushButton* close_;
};
