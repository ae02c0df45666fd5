/*
 * Parses an automation script into commands and plays them against the main window view and its
 * open dialogs on virtual time. Run parses the script, renders once, then drives RunUntil, which
 * executes one command at a time and renders again after each, until the script runs out, a quit
 * is reached or Finish is called. A modal dialog re-enters RunUntil through the UI port's runUntil
 * hook, so nested windows take their commands from the same next_ cursor. current_ is saved and
 * restored across that nesting, so an error names the line of the innermost running command.
 * Finish keeps only the first exit code.
 */
#include "ui/automation_runner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QTabBar>
#include <charconv>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "app/app_context.h"
#include "app/main_window.h"
#include "base/virtual_clock.h"
#include "ui/automation_ui_port.h"
#include "ui/clickable_label.h"
#include "ui/control_id.h"
#include "ui/main_window_view.h"
#include "ui/window_dump.h"

namespace {

// Upper bound for the number that wait and tab take; Parse rejects anything larger.
constexpr long kMaxWaitTicks = 100000000;

std::string Trim(const std::string& text) {
  // Strips blanks, tabs and carriage returns, so a script saved with CRLF line ends parses the
  // same; an all-blank line gives an empty string.
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) {
    return {};
  }
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// The first word of text, and the rest after one blank.
std::pair<std::string, std::string> Split(const std::string& text) {
  // Only the first blank splits, so the rest may start with more blanks; callers Trim it. For
  // example, "type 6 a b" gives "type" and "6 a b".
  const auto blank = text.find_first_of(" \t");
  if (blank == std::string::npos) {
    return {text, {}};
  }
  return {text.substr(0, blank), text.substr(blank + 1)};
}

bool Number(const std::string& text, long& value) {
  // from_chars must consume the whole text and rejects blanks and a leading '+', so "12x" and ""
  // fail; "-3" parses but fails the sign check.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

QString Q(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Virtual time runs no event loop, so what a changed text asks of the layouts is still queued:
// one pass of events moves it up one level of nested layouts. Enough passes for the deepest
// nesting let a window reach the size the program's own event loop gives it.
void SettleEvents() {
  constexpr int kPasses = 12;
  for (int i = 0; i < kPasses; ++i) {
    QApplication::processEvents();
  }
}

}  // namespace

bool AutomationRunner::Parse(const std::string& text, std::vector<AutomationCommand>& commands,
                             std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // A '#' starts a comment wherever it stands, even inside a value: "type 6 a#b" types "a".
    const std::string line = Trim(raw.substr(0, raw.find('#')));
    if (line.empty()) {
      continue;
    }
    AutomationCommand c;
    c.line = lineNo;
    auto [verb, rest] = Split(line);
    c.verb = verb;
    rest = Trim(rest);
    // Sets error to "line: message" and returns false, so parsing stops at the first fault;
    // commands pushed before it stay in the vector.
    auto fail = [&](const std::string& message) {
      error = std::to_string(lineNo) + ": " + message;
      return false;
    };
    if (verb == "wait" || verb == "tab") {
      // Accepts 0 through kMaxWaitTicks; "wait 0" is valid and does nothing.
      if (!Number(rest, c.number) || c.number > kMaxWaitTicks) {
        return fail(verb + " needs a whole number, not \"" + rest + "\"");
      }
    } else if (verb == "click") {
      // Exactly one word: "click 6 7" fails.
      if (rest.empty() || rest.find_first_of(" \t") != std::string::npos) {
        return fail("click needs one control id");
      }
      c.id = rest;
    } else if (verb == "check" || verb == "type" || verb == "select") {
      // The id is the first word and the trimmed remainder is the value; type may have an empty
      // value, which clears the field.
      auto [id, value] = Split(rest);
      c.id = id;
      c.text = Trim(value);
      if (c.id.empty()) {
        return fail(verb + " needs a control id");
      }
      if (verb == "check" && c.text != "on" && c.text != "off") {
        return fail("check needs on or off, not \"" + c.text + "\"");
      }
      if (verb == "select" && c.text.empty()) {
        return fail("select needs the text of an item");
      }
    } else if (verb == "answer") {
      if (rest != "yes" && rest != "no" && rest != "ok" && rest != "cancel") {
        return fail("answer needs yes, no, ok or cancel, not \"" + rest + "\"");
      }
      c.text = rest;
    } else if (verb == "dump") {
      // An empty rest means the dump goes to the output stream, not to a file.
      c.text = rest;
    } else if (verb == "shot") {
      if (rest.empty()) {
        return fail("shot needs a file name");
      }
      c.text = rest;
    } else if (verb == "quit") {
      if (!rest.empty()) {
        return fail("quit takes nothing after it");
      }
    } else {
      return fail("unknown command \"" + verb + "\"");
    }
    commands.push_back(std::move(c));
  }
  return true;
}

AutomationRunner::AutomationRunner(VirtualClock& clock, AppContext& context, MainWindow& window,
                                   MainWindowView& mainView, AutomationUiPort& ui,
                                   std::ostream& out, std::ostream& err)
    : clock_(clock),
      ctx_(context),
      window_(window),
      mainView_(mainView),
      ui_(ui),
      out_(out),
      err_(err) {
  // Modal dialogs run script commands through runUntil, and a message box with no queued answer
  // ends the run with kUnansweredBox.
  ui_.runUntil = [this](const std::function<bool()>& done) { RunUntil(done); };
  ui_.onUnanswered = [this](const AutomationUiPort::Box& box) {
    Finish(kUnansweredBox,
           "a message box with no answer: \"" + box.caption + "\": \"" + box.text + "\"");
  };
}

AutomationRunner::~AutomationRunner() {
  // Clears the hooks so the port never calls into a destroyed runner.
  ui_.runUntil = nullptr;
  ui_.onUnanswered = nullptr;
}

int AutomationRunner::Run(const std::filesystem::path& script) {
  // Read in binary so the bytes reach Parse unchanged; Trim drops the carriage returns.
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    err_ << script.string() << ": cannot read the script\n";
    return kScriptError;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Run(script.string(), text);
}

int AutomationRunner::Run(const std::string& name, const std::string& text) {
  name_ = name;
  std::string error;
  // On a parse fault nothing is executed.
  if (!Parse(text, commands_, error)) {
    err_ << name_ << ":" << error << "\n";
    return kScriptError;
  }
  // Renders before the first command, so the first dump or control lookup sees drawn views.
  RenderAll();
  // The predicate never holds, so this runs until Finish.
  RunUntil([] { return false; });
  if (!window_.Ended()) {
    // Ends the session the way closing the window does, without the unsaved-recording question;
    // skipped if a command already ended it.
    window_.CloseRequest(false);
  }
  return code_;
}

void AutomationRunner::RunUntil(const std::function<bool()>& done) {
  // Running out of commands finishes with 0 even inside a nested modal run, which then ends the
  // outer run too.
  while (!finished_ && !done()) {
    if (next_ >= commands_.size()) {
      Finish(0);  // the end of the script is a quit
      break;
    }
    const AutomationCommand& command = commands_[next_++];
    // Saved because Execute may open a modal dialog that re-enters this loop and sets current_ for
    // its own commands.
    const AutomationCommand* outer = current_;
    current_ = &command;
    Execute(command);
    current_ = outer;
    if (!finished_) {
      RenderAll();
    }
  }
}

void AutomationRunner::Finish(int code, const std::string& message) {
  // The first call wins: once an unanswered box has finished with 3, a later script error in the
  // same command does not change the code.
  if (finished_) {
    return;
  }
  finished_ = true;
  code_ = code;
  if (!message.empty()) {
    // Prefixed with the script name and the running command's line, or 0 when no command is
    // running.
    err_ << name_ << ":" << (current_ != nullptr ? current_->line : 0) << ": " << message << "\n";
  }
}

void AutomationRunner::RenderAll() {
  // Once the window has ended there is nothing left to render.
  if (window_.Ended()) {
    return;
  }
  mainView_.Render();
  ui_.RenderOpenDialogs();
}

QWidget* AutomationRunner::ActiveWindow() const {
  const auto dialogs = ui_.OpenDialogs();
  // The last dialog that OpenDialogs returns, else the main view; controls are looked up only in
  // this window.
  return dialogs.empty() ? static_cast<QWidget*>(&mainView_) : dialogs.back();
}

// Finishes with kScriptError and returns nullptr when the id is missing or the control is
// disabled, so callers only need to stop.
QWidget* AutomationRunner::Control(const AutomationCommand& command, bool mustBeEnabled) {
  QWidget* window = ActiveWindow();
  QWidget* control = FindControl(window, Q(command.id));
  if (control == nullptr) {
    Finish(kScriptError, "no control " + command.id + " in " + WindowClassOf(window).toStdString());
    return nullptr;
  }
  if (mustBeEnabled && !control->isEnabled()) {
    Finish(kScriptError, "control " + command.id + " is disabled");
    return nullptr;
  }
  return control;
}

void AutomationRunner::Execute(const AutomationCommand& c) {
  if (c.verb == "wait") {
    // One tick per count, each advancing the clock by the session's timer period; stops early if a
    // tick ends the run, for example through an unanswered box.
    for (long i = 0; i < c.number && !finished_; ++i) {
      clock_.AdvanceBy(ctx_.session.timerPeriod);
    }
  } else if (c.verb == "click") {
    Click(c);
  } else if (c.verb == "tab") {
    // The tab bar is the control with id 1001 in the active window; with 3 tabs, "tab 3" fails.
    auto* tabs = qobject_cast<QTabBar*>(FindControl(ActiveWindow(), "1001"));
    if (tabs == nullptr) {
      Finish(kScriptError, "no tab control in " + WindowClassOf(ActiveWindow()).toStdString());
    } else if (c.number >= tabs->count()) {
      Finish(kScriptError, "no tab " + std::to_string(c.number) + " (there are " +
                               std::to_string(tabs->count()) + ")");
    } else {
      tabs->setCurrentIndex(static_cast<int>(c.number));
    }
  } else if (c.verb == "check") {
    QWidget* control = Control(c, true);
    auto* box = qobject_cast<QAbstractButton*>(control);
    // When Control fails it has already finished, so both pointers are null and nothing more
    // happens.
    if (control != nullptr && (box == nullptr || !box->isCheckable())) {
      Finish(kScriptError, "control " + c.id + " is not a check box");
    } else if (box != nullptr && box->isChecked() != (c.text == "on")) {
      box->click();
    }
  } else if (c.verb == "type") {
    QWidget* control = Control(c, true);
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (control != nullptr && edit == nullptr) {
      Finish(kScriptError, "control " + c.id + " is not a text field");
    } else if (edit != nullptr) {
      // As a user replaces the field's text: one edit.
      edit->selectAll();
      if (c.text.empty()) {
        edit->del();
      } else {
        edit->insert(Q(c.text));
      }
    }
  } else if (c.verb == "select") {
    QWidget* control = Control(c, true);
    auto* combo = qobject_cast<QComboBox*>(control);
    if (control != nullptr && combo == nullptr) {
      Finish(kScriptError, "control " + c.id + " is not a list");
    } else if (combo != nullptr) {
      // Exact text match only; the item must exist.
      const int index = combo->findText(Q(c.text), Qt::MatchExactly);
      if (index < 0) {
        Finish(kScriptError, "no item \"" + c.text + "\" in list " + c.id);
      } else {
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so it
        // is emitted here to reach handlers connected to it.
        emit combo->activated(index);
      }
    }
  } else if (c.verb == "answer") {
    // Queued first in, first out; each message box takes the oldest answer.
    ui_.answers.push_back(c.text == "yes"  ? MsgAnswer::Yes
                          : c.text == "no" ? MsgAnswer::No
                          : c.text == "ok" ? MsgAnswer::Ok
                                           : MsgAnswer::Cancel);
  } else if (c.verb == "dump") {
    Dump(c);
  } else if (c.verb == "shot") {
    Shot(c);
  } else if (c.verb == "quit") {
    Finish(0);
  }
}

void AutomationRunner::Click(const AutomationCommand& c) {
  QWidget* window = ActiveWindow();
  // Id 2 without a control of its own is the window's close button in its title bar.
  if (c.id == "2" && FindControl(window, "2") == nullptr) {
    // A dialog is rejected; the main window finishes with 0 only if CloseRequest accepts the
    // close.
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
      dialog->reject();
    } else if (window_.CloseRequest()) {
      Finish(0);
    }
    return;
  }
  QWidget* control = Control(c, true);
  if (control == nullptr) {
    return;
  }
  // Only buttons and link labels can be clicked.
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->click();
  } else if (auto* link = qobject_cast<ClickableLabel*>(control)) {
    link->click();
  } else {
    Finish(kScriptError, "control " + c.id + " cannot be clicked");
  }
}

void AutomationRunner::Dump(const AutomationCommand& c) {
  // Lets the queued layout work finish so the dumped sizes are the settled ones.
  SettleEvents();
  QStringList lines = DumpControls(&mainView_);
  // Main view first, then each open dialog in OpenDialogs order, then the message boxes and
  // desktop opens.
  for (QDialog* dialog : ui_.OpenDialogs()) {
    lines << DumpControls(dialog);
  }
  for (const auto& box : ui_.boxes) {
    lines << "message\t" + DumpEscape(Q(box.caption)) + "\t" + DumpEscape(Q(box.text));
  }
  for (const auto& target : ui_.opened) {
    lines << "open\t" + DumpEscape(Q(target));
  }
  // Cleared so each box and open is reported by exactly one dump; this happens even when the file
  // write below fails.
  ui_.boxes.clear();
  ui_.opened.clear();
  const std::string text = (lines.join('\n') + '\n').toStdString();
  if (c.text.empty()) {
    out_ << text << std::flush;
    return;
  }
  // An existing file is overwritten.
  std::ofstream file(c.text, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file.flush()) {
    Finish(kScriptError, "cannot write " + c.text);
  }
}

void AutomationRunner::Shot(const AutomationCommand& c) {
  // The window is chosen before settling events and grabbed after.
  QWidget* window = ActiveWindow();
  SettleEvents();
  const QFileInfo file(Q(c.text));
  // Creates missing parent directories so the shot can go to a new folder.
  QDir().mkpath(file.absolutePath());
  // Always written as PNG, whatever the file name's extension.
  if (!window->grab().save(file.absoluteFilePath(), "PNG")) {
    Finish(kScriptError, "cannot write " + c.text);
  }
}
