#pragma once

#include <QDialog>

class CDlgConnect;

// The connection picture window: the picture of one cable, real size, the window as wide as it
// and 25 pixels taller, which holds the Close button.
class CDlgConnectView : public QDialog {
 public:
  explicit CDlgConnectView(CDlgConnect& dialog, QWidget* parent = nullptr);

  void reject() override;

 private:
  CDlgConnect& dialog_;
};
