#pragma once

#include <string>

class Scheduler;
class TextTable;
class UiPort;

// Control ids of the About window, as scripts click and dumps show them.
namespace about_ctl {
constexpr int kClose = 1;
constexpr int kWeb = 1322;
constexpr int kNotice = 2101;
constexpr int kTitle = 2102;
constexpr int kText = 2103;
}  // namespace about_ctl

// What the About window shows.
struct AboutWindowState {
  std::string caption;
  std::string notice;  // legal notice line
  std::string title;   // the program's title without its version
  std::string web;     // the maker's web address, a link
  std::string text;    // the product description, paragraphs separated by "\r\n \r\n"
  std::string closeText;
};

// The About window's logic: its texts, relabelled on its own 50 ms timer while open, and the
// web-address link.
class AboutWindow {
 public:
  static constexpr int kTimerId = 600;
  static constexpr int kTimerMs = 50;

  AboutWindow(TextTable& texts, Scheduler& scheduler, UiPort& ui);
  ~AboutWindow();
  AboutWindow(const AboutWindow&) = delete;
  AboutWindow& operator=(const AboutWindow&) = delete;

  const AboutWindowState& State() const { return state_; }

  void Tick();
  // A click on the web address: the maker's web site in the desktop's browser.
  void OpenWeb();
  void Close();
  bool IsDone() const { return done_; }

 private:
  void Relabel();

  TextTable& texts_;
  Scheduler& scheduler_;
  UiPort& ui_;
  AboutWindowState state_;
  bool done_ = false;
};
