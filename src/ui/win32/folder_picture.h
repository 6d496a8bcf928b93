// The folder tree's pictures of an open and a closed folder, drawn with
// the drawing calls alone: the shell's two icons look the same under Wine,
// and the picker asks its user to watch for the open one.
#pragma once

#include <windows.h>

namespace ui::win32 {

constexpr int kFolderPictureSize = 16;

// Draws the picture with its top left corner at x, y.
void DrawFolderPicture(HDC dc, int x, int y, bool open);

}  // namespace ui::win32
