#pragma once

#include <optional>
#include <string>
#include <vector>

class TextTable;
class UiPort;

// Control ids of the Models window, as scripts click and dumps show them. A row's cable header
// and model list are named after its picture ("1606.cable", "1606.models").
namespace models_ctl {
constexpr int kClose = 1;
constexpr int kFirstSection = 2201;  // the four section headers: 2201 .. 2204
constexpr int kNote = 2205;
constexpr int kPictures[] = {1606, 1607, 1608, 1609, 1610, 1612, 1613, 1614, 1615, 1616, 1617};
}  // namespace models_ctl

// What the Models window shows: four sections of rows, each row a cable header, the models it
// serves and a picture that opens that cable's connection picture.
struct ModelsWindowState {
  struct Row {
    int pictureId = 0;
    std::string cable;   // "via cable C1:"
    std::string models;  // model codes with years, lines separated by "\r"
  };
  struct Section {
    int id = 0;
    std::string header;  // "MOTORCYCLES - FI ECU:"
    std::vector<Row> rows;
  };
  std::string caption;
  std::string closeText;
  std::string note;
  std::vector<Section> sections;
  int thumbnailResource = 206;  // the small picture, by display scale: 206, 210 or 211
};

// The Models window's logic: texts read when it opens, and the pictures that open the connection
// picture window of their cable.
class ModelsWindow {
 public:
  ModelsWindow(const TextTable& texts, UiPort& ui, double displayScale);

  const ModelsWindowState& State() const { return state_; }
  double DisplayScale() const { return displayScale_; }

  // The cable a picture control stands for: 0 without cable, 1 .. 6 cables C1 .. C6.
  static std::optional<int> CableOfPicture(int controlId);

  // A click on a picture: runs the connection picture window of its cable.
  void PictureClicked(int controlId);
  void Close() { done_ = true; }
  bool IsDone() const { return done_; }

 private:
  const TextTable& texts_;
  UiPort& ui_;
  double displayScale_;
  ModelsWindowState state_;
  bool done_ = false;
};
