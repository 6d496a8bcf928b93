/*
 * Defines the shape window class. Its procedure skips erasing and paints the client area as one
 * rectangle, filled with the colour ShapeFill reads from GWLP_USERDATA and outlined with the stock
 * black pen. SetShapeFill stores a new colour and asks for a repaint only when the colour changes.
 */
#include "ui/win32/shape.h"

#include "ui/common/form_layout.h"

namespace ui::win32 {

const wchar_t kShapeClass[] = L"MuraveltShape";

namespace {

// The fill is kept in the window's user data, one more than the colour so
// that a new window (0) reads as white.
LRESULT CALLBACK ShapeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Nothing is erased, because the rectangle covers the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      RECT area;
      GetClientRect(hwnd, &area);
      // A brush is made for each paint. It is deleted only after the old brush and pen are
      // selected back, so it is no longer in the DC.
      HBRUSH fill = CreateSolidBrush(ShapeFill(hwnd));
      HGDIOBJ oldBrush = SelectObject(dc, fill);
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
      Rectangle(dc, area.left, area.top, area.right, area.bottom);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(fill);
      EndPaint(hwnd, &paint);
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterShapeClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ShapeProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kShapeClass;
  RegisterClassExW(&wc);
}

void SetShapeFill(HWND shape, std::uint32_t colour) {
  if (ShapeFill(shape) == colour) return;
  // Stored as colour + 1: black (0) is kept as 1, so only an untouched window reads 0 and shows
  // white.
  SetWindowLongPtrW(shape, GWLP_USERDATA, static_cast<LONG_PTR>(colour) + 1);
  // FALSE asks for no erase, because the paint fills everything.
  InvalidateRect(shape, nullptr, FALSE);
}

std::uint32_t ShapeFill(HWND shape) {
  const LONG_PTR stored = GetWindowLongPtrW(shape, GWLP_USERDATA);
  return stored == 0 ? layout::kWhite : static_cast<std::uint32_t>(stored - 1);
}

}  // namespace ui::win32
