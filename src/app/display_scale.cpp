/*
 * Maps vertical DPI to a layout scale in fixed bands; 150 gives 1.5 and 250 gives 1.0.
 */
#include "app/display_scale.h"

double DisplayScaleForDpi(int logicalDpiY) {
  if (logicalDpiY < 120) {
    return 1.0;
  }
  if (logicalDpiY < 144) {
    return 1.25;
  }
  if (logicalDpiY < 192) {
    return 1.5;
  }
  if (logicalDpiY <= 200) {
    return 2.0;
  }
  return 1.0;
}
