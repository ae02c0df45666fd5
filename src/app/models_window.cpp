/*
 * Builds the Models window's whole state once, at construction, from a fixed layout table: each
 * section header, cable caption and model list is looked up in the TextTable. A click on a picture
 * is mapped to a cable number and runs that cable's connection-picture window through the UiPort.
 * The layout's picture ids and the switch in CableOfPicture must name the same controls, or a
 * picture opens nothing.
 */
#include "app/models_window.h"

#include <vector>

#include "app/cable_picture_window.h"
#include "base/ui_port.h"
#include "lang/text_table.h"

namespace {

// One row: its picture's control id, its cable caption, and one or more model-list texts that are
// joined into a single string.
struct RowLayout {
  int pictureId;
  TextId cable;
  std::vector<TextId> lists;
};
struct SectionLayout {
  TextId header;
  std::vector<RowLayout> rows;
};

// Which models each cable serves. The jet skis share one picture, that of cable C4.
std::vector<SectionLayout> Layout() {
  return {
      {TX_MODELS_MOTO_FI,
       {
           {1606, TX_MODELS_WITHOUT_CABLE, {TX_MODELS_LIST_1}},
           {1607, TX_MODELS_CABLE_C1, {TX_MODELS_LIST_2}},
           {1608, TX_MODELS_CABLE_C2, {TX_MODELS_LIST_3}},
           {1612, TX_MODELS_CABLE_C3, {TX_MODELS_LIST_4}},
           {1609, TX_MODELS_CABLE_C4, {TX_MODELS_LIST_5}},
           {1610, TX_MODELS_CABLE_C5, {TX_MODELS_LIST_6}},
       }},
      {TX_MODELS_MOTO_ABS,
       {
           {1614, TX_MODELS_WITHOUT_CABLE, {TX_MODELS_LIST_7}},
           {1615, TX_MODELS_CABLE_C1, {TX_MODELS_LIST_8}},
       }},
      {TX_MODELS_ATV_FI,
       {
           {1616, TX_MODELS_WITHOUT_CABLE, {TX_MODELS_LIST_9}},
           {1617, TX_MODELS_CABLE_C1, {TX_MODELS_LIST_10}},
       }},
      {TX_MODELS_JET_SKI_FI,
       {
           {1613, TX_MODELS_CABLE_C4, {TX_MODELS_LIST_11, TX_MODELS_LIST_12}},
       }},
  };
}

// Thresholds are checked from the top down: a scale of 1.5 or more gives 211, 1.25 up to 1.5 gives
// 210, anything lower gives 206; for example, 1.3 gives 210.
int ThumbnailResource(double displayScale) {
  if (displayScale >= 1.5) {
    return 211;
  }
  return displayScale >= 1.25 ? 210 : 206;
}

}  // namespace

ModelsWindow::ModelsWindow(const TextTable& texts, UiPort& ui, double displayScale)
    : texts_(texts), ui_(ui), displayScale_(displayScale) {
  state_.caption = texts.Text(TX_MODELS_CAPTION);
  state_.closeText = texts.Text(TX_MODELS_CLOSE);
  state_.note = texts.Text(TX_MODELS_NOTE);
  state_.thumbnailResource = ThumbnailResource(displayScale);
  // Section ids are handed out in layout order, so the four sections get 2201 to 2204; a fifth
  // would take 2205, which is kNote.
  int sectionId = models_ctl::kFirstSection;
  for (const SectionLayout& layout : Layout()) {
    ModelsWindowState::Section section;
    section.id = sectionId++;
    section.header = texts.Text(layout.header);
    for (const RowLayout& rowLayout : layout.rows) {
      ModelsWindowState::Row row;
      row.pictureId = rowLayout.pictureId;
      row.cable = texts.Text(rowLayout.cable);
      for (TextId list : rowLayout.lists) {
        // A separator goes only between lists: the jet-ski row's two lists become "first\rsecond",
        // and a single list gets none.
        row.models += (row.models.empty() ? "" : "\r") + texts.Text(list);
      }
      section.rows.push_back(std::move(row));
    }
    state_.sections.push_back(std::move(section));
  }
}

std::optional<int> ModelsWindow::CableOfPicture(int controlId) {
  // Each section has its own "without cable" and C1 picture, so several ids give the same cable.
  switch (controlId) {
    case 1606:
    case 1614:
    case 1616:
      return 0;
    case 1607:
    case 1615:
    case 1617:
      return 1;
    case 1608:
      return 2;
    case 1612:
      return 3;
    case 1609:
    case 1613:
      return 4;
    case 1610:
      return 5;
    case 1611:  // cable C6: handled, though no picture shows it
      return 6;
    default:
      return std::nullopt;
  }
}

void ModelsWindow::PictureClicked(int controlId) {
  const auto cable = CableOfPicture(controlId);
  // Any id outside the switch, such as the close button or a section header, does nothing.
  if (!cable) {
    return;
  }
  // The window lives on the stack, so it lasts only as long as the RunConnect call.
  CablePictureWindow connect(texts_, *cable);
  ui_.RunConnect(connect);
}
