#pragma once

#include <QDialog>

class SettingsWindow;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Settings window: units, language, highlighting period and colour, OK and Cancel. Forwards
// the user's choices to SettingsWindow and renders its state.
class SettingsWindowView : public QDialog {
 public:
  explicit SettingsWindowView(SettingsWindow& dialog, QWidget* parent = nullptr);

  void Render();
  void reject() override;

 private:
  QComboBox* AddCombo(int id, void (SettingsWindow::*select)(int));
  QLabel* AddLabel(int id);

  SettingsWindow& dialog_;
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
