/*
 * Draws a 16-pixel folder picture from outlined, filled polygons. A closed folder is the back with
 * a flat front over it. An open one is a darker back, a white sheet and a slanted flap, drawn in
 * that order so that each shape covers the one before it.
 */
#include "ui/win32/folder_picture.h"

#include <iterator>

namespace ui::win32 {

namespace {

constexpr COLORREF kOutline = RGB(128, 96, 16);
constexpr COLORREF kBody = RGB(232, 192, 72);
constexpr COLORREF kInside = RGB(176, 136, 40);
constexpr COLORREF kFlap = RGB(252, 224, 128);
constexpr COLORREF kPaper = RGB(255, 255, 255);

// Each shape makes its own pen and brush and selects the old ones back before deleting them,
// because a GDI object still selected into a DC must not be deleted.
void Shape(HDC dc, const POINT* points, int count, COLORREF fill) {
  HPEN pen = CreatePen(PS_SOLID, 1, kOutline);
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Polygon(dc, points, count);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

}  // namespace

void DrawFolderPicture(HDC dc, int x, int y, bool open) {
  const auto at = [x, y](int px, int py) { return POINT{x + px, y + py}; };
  // The tab and the back, on which a closed folder's front lies flat.
  const POINT back[] = {at(1, 3), at(6, 3), at(7, 4), at(14, 4), at(14, 13), at(1, 13)};
  Shape(dc, back, static_cast<int>(std::size(back)), open ? kInside : kBody);
  if (!open) {
    const POINT front[] = {at(1, 6), at(14, 6), at(14, 13), at(1, 13)};
    Shape(dc, front, static_cast<int>(std::size(front)), kBody);
    return;
  }
  // Open: a sheet inside, the front folded down in front of it.
  const POINT paper[] = {at(3, 5), at(12, 5), at(12, 9), at(3, 9)};
  Shape(dc, paper, static_cast<int>(std::size(paper)), kPaper);
  // The flap's top edge runs from x 4 to 16 and its bottom edge from 1 to 13, which slants it.
  const POINT front[] = {at(4, 8), at(16, 8), at(13, 13), at(1, 13)};
  Shape(dc, front, static_cast<int>(std::size(front)), kFlap);
}

}  // namespace ui::win32
