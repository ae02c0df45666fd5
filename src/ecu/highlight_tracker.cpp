/*
 * Keeps one countdown and one last-shown text per index. NoteText or Start sets a countdown of
 * periodSeconds x 60 ticks, Tick lowers every running one by one, and IsLit and ValueColour report
 * it as lit until it reaches zero.
 */
#include "ecu/highlight_tracker.h"

#include "base/live_values.h"

HighlightTracker::HighlightTracker(std::size_t count)
    : countdowns_(count, 0), texts_(count, std::string(kNoValueText)) {}

void HighlightTracker::Tick() {
  for (std::int32_t& countdown : countdowns_) {
    if (countdown > 0) {
      --countdown;
    }
  }
}

void HighlightTracker::Start(std::size_t index, std::uint8_t periodSeconds) {
  if (index < countdowns_.size()) {
    // periodSeconds promotes to int, so 255 s gives 15300 ticks without wrapping.
    countdowns_[index] = periodSeconds * kHighlightTicksPerSecond;
  }
}

bool HighlightTracker::NoteText(std::size_t index, std::string_view text,
                                std::uint8_t periodSeconds) {
  // Unchanged text or an out-of-range index leaves the countdown as it was.
  if (index >= texts_.size() || texts_[index] == text) {
    return false;
  }
  texts_[index] = text;
  Start(index, periodSeconds);
  return true;
}

void HighlightTracker::Reset() {
  for (std::size_t i = 0; i < countdowns_.size(); ++i) {
    countdowns_[i] = 0;
    texts_[i] = kNoValueText;
  }
}

bool HighlightTracker::IsLit(std::size_t index) const {
  return index < countdowns_.size() && countdowns_[index] > 0;
}

std::int32_t HighlightTracker::Countdown(std::size_t index) const {
  return index < countdowns_.size() ? countdowns_[index] : 0;
}

RgbColour HighlightTracker::ValueColour(std::size_t index, bool ticked, RgbColour highlight) const {
  if (!ticked) {
    return kUntickedGrey;
  }
  return IsLit(index) ? highlight : kValueWhite;
}
