#pragma once

#include <QDialog>

class CDlgSettings;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Settings window: units, language, highlighting period and colour, OK and Cancel. Forwards
// the user's choices to CDlgSettings and renders its state.
class CDlgSettingsView : public QDialog {
 public:
  explicit CDlgSettingsView(CDlgSettings& dialog, QWidget* parent = nullptr);

  void Render();
  void reject() override;

 private:
  QComboBox* AddCombo(int id, void (CDlgSettings::*select)(int));
  QLabel* AddLabel(int id);

  CDlgSettings& dialog_;
  QLabel* speedLabel_;
  QLabel* temperatureLabel_;
  QLabel* pressureLabel_;
  QLabel* airflowLabel_;
  QLabel* languageLabel_;
  QLabel* periodLabel_;
  QComboBox* speed_;
  QComboBox* temperature_;
  QComboBox* pressure_;
  QComboBox* airflow_;
  QComboBox* language_;
  QLineEdit* period_;
  QComboBox* colour_;
  QPushButton* ok_;
  QPushButton* cancel_;
};
