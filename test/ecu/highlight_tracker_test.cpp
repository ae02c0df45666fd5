/*
 * Tests for HighlightTracker. NoteText lights a row only when its text differs from the last one
 * noted. Tick counts every lit row down to zero and stops there. ValueColour and UnitColour pick a
 * colour from the row's lit and ticked state. Reset forgets stored texts, and row indices outside
 * the size given to the constructor are ignored.
 */
#include "ecu/highlight_tracker.h"

#include <gtest/gtest.h>

namespace {

constexpr RgbColour kYellow = 0x00FFFF;

TEST(HighlightTracker, AChangedTextStaysLitForThePeriodTimesSixtyTicks) {
  HighlightTracker tracker(46);
  EXPECT_TRUE(tracker.NoteText(3, "12.52", 5));
  // A period of 5 gives 5 x 60 = 300 ticks, so the row is still lit after 299 ticks and the 300th
  // tick ends the highlight.
  for (int i = 0; i < 299; ++i) {
    tracker.Tick();
  }
  EXPECT_TRUE(tracker.IsLit(3));
  EXPECT_EQ(tracker.ValueColour(3, true, kYellow), kYellow);
  tracker.Tick();
  EXPECT_FALSE(tracker.IsLit(3));
  EXPECT_EQ(tracker.ValueColour(3, true, kYellow), kValueWhite);
  tracker.Tick();
  EXPECT_EQ(tracker.Countdown(3), 0);  // stays at 0
}

TEST(HighlightTracker, TheSameTextAgainDoesNotRestartTheHighlight) {
  HighlightTracker tracker(46);
  tracker.NoteText(0, "2500", 1);
  tracker.Tick();
  // After one tick the countdown is 59. Repeating the same text returns false and leaves it at 59,
  // while a different text restarts it at 1 x 60 = 60.
  EXPECT_FALSE(tracker.NoteText(0, "2500", 1));
  EXPECT_EQ(tracker.Countdown(0), 59);
  EXPECT_TRUE(tracker.NoteText(0, "2550", 1));
  EXPECT_EQ(tracker.Countdown(0), 60);
  EXPECT_FALSE(tracker.IsLit(1));  // other rows untouched
}

TEST(HighlightTracker, PeriodZeroHighlightsNothingAndEndsARunningHighlight) {
  HighlightTracker tracker(46);
  tracker.NoteText(5, "80", 0);
  EXPECT_FALSE(tracker.IsLit(5));
  tracker.NoteText(6, "30", 5);
  // Noting a new text with period zero on a lit row clears its countdown instead of starting one.
  tracker.NoteText(6, "31", 0);
  EXPECT_FALSE(tracker.IsLit(6));
}

TEST(HighlightTracker, AnUntickedRowIsGreyEvenWhileLit) {
  HighlightTracker tracker(46);
  tracker.NoteText(2, "101", 5);
  EXPECT_EQ(tracker.ValueColour(2, false, kYellow), kUntickedGrey);
  EXPECT_EQ(kUntickedGrey, 0x505050u);
  EXPECT_EQ(HighlightTracker::UnitColour(false), kUntickedGrey);
  EXPECT_EQ(HighlightTracker::UnitColour(true), kValueWhite);
}

TEST(HighlightTracker, ResetForgetsTextsAndIndicesOutsideAreIgnored) {
  HighlightTracker tracker(4);
  tracker.NoteText(1, "ON", 5);
  tracker.Reset();
  EXPECT_FALSE(tracker.IsLit(1));
  EXPECT_TRUE(tracker.NoteText(1, "ON", 5));  // "ON" is new again after the reset
  // Index 4 lies outside a tracker built for 4 rows, so NoteText refuses it.
  EXPECT_FALSE(tracker.NoteText(4, "x", 5));
  tracker.Start(99, 5);
  EXPECT_FALSE(tracker.IsLit(99));
}

}  // namespace
