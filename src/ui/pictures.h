#pragma once

#include <QPixmap>

// The program's own pictures, drawn from the SVG files built into it: the logo, the Models
// window's small picture and the connection pictures that show how the interface module meets each
// vehicle connector. Call them after the application object exists.

// Connection pictures: 0 the module plugged straight into the vehicle, 1..6 via cable C1..C6.
constexpr int kConnectionPictureCount = 7;

// The size band of a display scale: 1.0, 1.25, or 1.5 for anything from 1.5 up. A scale the
// start-up did not measure (below 1.25, or not a number) is 1.0.
double PictureScaleBand(double displayScale);

// The "Tesmar" wordmark with its emblem, on a transparent ground: 180x48 at 1.0, 225x60 at
// 1.25, 270x72 at 1.5.
QPixmap LogoPicture(double displayScale);

// The clickable thumbnail beside each model list: 40x30 at 1.0, 50x38 at 1.25, 60x45 at 1.5.
QPixmap ModelsSmallPicture(double displayScale);

// 600x400: laptop, interface module, the cable of this index and the vehicle's diagnostic
// connector, with a face view of the plug and the connector. Null outside 0..6.
QPixmap ConnectionPicture(int cableIndex);
