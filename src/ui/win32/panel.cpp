/*
 * Gives the panel class a window procedure that paints a grey background inside a sunken edge and
 * answers static children's colour requests with yellow text on the same grey. RegisterPanelClass
 * binds that procedure to kPanelClass.
 */
#include "ui/win32/panel.h"

#include "ui/common/form_layout.h"

namespace ui::win32 {

const wchar_t kPanelClass[] = L"MuraveltPanel";

namespace {

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Made on the first message and then shared by every panel. The same brush is returned for
  // WM_CTLCOLORSTATIC, so a label's unpainted area matches the fill.
  static HBRUSH grey = CreateSolidBrush(layout::kPanelGrey);
  switch (message) {
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(hwnd, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, grey);
      DrawEdge(reinterpret_cast<HDC>(wParam), &area, BDR_SUNKENOUTER, BF_RECT);
      // Nonzero tells the system the background is already erased.
      return 1;
    }
    case WM_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, layout::kYellow);
      SetBkColor(dc, layout::kPanelGrey);
      return reinterpret_cast<LRESULT>(grey);
    }
    default: break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterPanelClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PanelProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kPanelClass;
  RegisterClassExW(&wc);
}

}  // namespace ui::win32
