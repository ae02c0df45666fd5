#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Colours as 0x00BBGGRR, the form the settings keep the highlight colour in.
using RgbColour = std::uint32_t;
constexpr RgbColour kValueWhite = 0xFFFFFF;
constexpr RgbColour kUntickedGrey = 0x505050;  // red, green and blue 80

// Ticks a changed value stays highlighted per second of the highlighting period.
constexpr std::int32_t kHighlightTicksPerSecond = 60;

// Which live values changed lately: one countdown per index (a page row, or an item of the
// item-list page), started on a change and counted down once per page tick.
class HighlightTracker {
 public:
  explicit HighlightTracker(std::size_t count);

  // One page tick: every running countdown goes down by one.
  void Tick();
  // A change of the value at index: highlighted for periodSeconds x 60 ticks (0: not at all,
  // which also ends a running highlight).
  void Start(std::size_t index, std::uint8_t periodSeconds);
  // Remembers the text shown at index and starts the highlight when it differs from the text
  // before. Returns whether it changed.
  bool NoteText(std::size_t index, std::string_view text, std::uint8_t periodSeconds);
  // Forgets the texts and ends every highlight.
  void Reset();

  bool IsLit(std::size_t index) const;
  std::int32_t Countdown(std::size_t index) const;
  // The colour of a value text: grey when its row is not ticked, the highlight colour while it
  // is lit, white otherwise.
  RgbColour ValueColour(std::size_t index, bool ticked, RgbColour highlight) const;
  // The unit text beside it: white, or grey when not ticked.
  static RgbColour UnitColour(bool ticked) { return ticked ? kValueWhite : kUntickedGrey; }

 private:
  std::vector<std::int32_t> countdowns_;
  std::vector<std::string> texts_;
};
