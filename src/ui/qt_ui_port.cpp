/*
 * Implements UiPort with Qt widgets: it maps the message box buttons and icons onto QMessageBox,
 * opens paths or URLs through the desktop, and runs each modal window with its view. Run keeps a
 * stack of open dialogs with their render callbacks. ParentWindow puts each new window over the
 * innermost one, and RenderOpenDialogs redraws each stacked dialog that has a render. Each view
 * lives on its Run caller's stack, so its entry is popped as soon as the modal run returns.
 */
#include "ui/qt_ui_port.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QUrl>

#include "app/about_window.h"
#include "app/cable_picture_window.h"
#include "app/models_window.h"
#include "app/settings_window.h"
#include "ui/about_window_view.h"
#include "ui/cable_picture_window_view.h"
#include "ui/control_id.h"
#include "ui/models_window_view.h"
#include "ui/settings_window_view.h"

MsgAnswer QtUiPort::MessageBox(const std::string& text, const std::string& caption,
                               MsgButtons buttons, MsgIcon icon) {
  QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::Information:
      boxIcon = QMessageBox::Information;
      break;
    case MsgIcon::Warning:
      boxIcon = QMessageBox::Warning;
      break;
    case MsgIcon::Error:
      boxIcon = QMessageBox::Critical;
      break;
    case MsgIcon::Question:
      boxIcon = QMessageBox::Question;
      break;
    case MsgIcon::None:
      break;
  }
  QMessageBox::StandardButtons standard = QMessageBox::Ok;
  if (buttons == MsgButtons::OkCancel) {
    standard = QMessageBox::Ok | QMessageBox::Cancel;
  } else if (buttons == MsgButtons::YesNo) {
    standard = QMessageBox::Yes | QMessageBox::No;
  }
  QMessageBox box(boxIcon, Utf8(caption), DisplayText(text), standard, ParentWindow());
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    default:
      // Closing a Yes/No box by its title bar counts as No.
      return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
  }
}

bool QtUiPort::OpenWithDesktop(const std::string& pathOrUrl) {
  const QString target = Utf8(pathOrUrl);
  // Text containing "://" is taken as a URL; anything else, such as a drive or relative path,
  // becomes a local file URL.
  const QUrl url = target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target);
  return QDesktopServices::openUrl(url);
}

void QtUiPort::RunSettings(SettingsWindow& dialog) {
  SettingsWindowView view(dialog, ParentWindow());
  Run(
      view, [&view] { view.Render(); }, [&dialog] { return dialog.IsDone(); });
}

void QtUiPort::RunAbout(AboutWindow& dialog) {
  AboutWindowView view(dialog, displayScale_, ParentWindow());
  Run(
      view, [&view] { view.Render(); }, [&dialog] { return dialog.IsDone(); });
}

void QtUiPort::RunModels(ModelsWindow& dialog) {
  ModelsWindowView view(dialog, ParentWindow());
  // Models and Connect get no render because their views read their texts only on construction.
  // Their entries still make them the parent of any window opened from them.
  Run(view, {}, [&dialog] { return dialog.IsDone(); });
}

void QtUiPort::RunConnect(CablePictureWindow& dialog) {
  CablePictureWindowView view(dialog, ParentWindow());
  Run(view, {}, [&dialog] { return dialog.IsDone(); });
}

void QtUiPort::Run(QDialog& view, std::function<void()> render, const std::function<bool()>& done) {
  // The entry is pushed before the modal run, so ParentWindow and RenderOpenDialogs see this
  // dialog while its loop runs.
  open_.push_back(OpenWindow{&view, std::move(render)});
  RunModal(view, done);
  open_.pop_back();
}

void QtUiPort::RunModal(QDialog& view, const std::function<bool()>& done) {
  // done is asked first, so a logic that is already finished never shows its window.
  if (!done()) {
    view.exec();
  }
}

QWidget* QtUiPort::ParentWindow() const {
  return open_.empty() ? mainWindow_ : open_.back().view;
}

std::vector<QDialog*> QtUiPort::OpenDialogs() const {
  std::vector<QDialog*> dialogs;
  for (const OpenWindow& window : open_) {
    dialogs.push_back(window.view);
  }
  return dialogs;
}

void QtUiPort::RenderOpenDialogs() {
  for (const OpenWindow& window : open_) {
    if (window.render) {
      window.render();
    }
  }
}
