// A rectangle shape: a child window filled with one colour inside a black
// outline, as the gauge's frame and bar are drawn.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ui::win32 {

extern const wchar_t kShapeClass[];

// Registers the shape's window class; call once before the first shape.
void RegisterShapeClass();

// The fill as a COLORREF; a new shape is white.
void SetShapeFill(HWND shape, std::uint32_t colour);
std::uint32_t ShapeFill(HWND shape);

}  // namespace ui::win32
