// The one typeface of every window, at the height each window asks for.
#pragma once

#include <QFont>

namespace ui {

// Maps the designed typeface to the metrically compatible IPAGothic where
// the system lacks it. Call once before the first window is built.
void InstallFontSubstitution();

// The designed typeface at a character height in pixels.
QFont FormFont(int pixelHeight);

}  // namespace ui
