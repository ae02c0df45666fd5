#pragma once

// The display scale from the screen's vertical logical pixels per inch: up to 119 1.0, 120..143
// 1.25, 144..191 1.5, 192..200 2.0, above 200 1.0 (the bands the window layouts were made for).
double DisplayScaleForDpi(int logicalDpiY);
