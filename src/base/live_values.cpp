/*
 * Sets all 100 shared texts back to "---".
 */
#include "base/live_values.h"

void LiveValues::Reset() {
  texts.fill(std::string(kNoValueText));
}
