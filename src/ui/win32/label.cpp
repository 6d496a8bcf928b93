/*
 * A label window class that paints and sizes itself. Its window procedure keeps the label's font
 * handle in GWLP_USERDATA and repaints when the text changes or a font is set with redraw. It
 * answers hit tests with HTTRANSPARENT. Paint and MeasureLabel both measure per-character advances
 * in the label's font and cap each at an em when the full text is too wide. FitLabel combines
 * those widths with the positions of the parent's other children to choose the label's width and
 * height.
 */
#include "ui/win32/label.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace ui::win32 {

namespace {

constexpr wchar_t kLabelClass[] = L"MuraveltLabel";

std::wstring TextOf(HWND label) {
  // The extra unit leaves room for the terminator GetWindowTextW writes; the string is then cut to
  // the count it returns, so no trailing nulls remain.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(label, text.data(), static_cast<int>(text.size()))));
  return text;
}

HFONT FontOf(HWND label) { return reinterpret_cast<HFONT>(GetWindowLongPtrW(label, GWLP_USERDATA)); }

struct Run {
  std::vector<int> advances;  // one per UTF-16 unit
  int em = 0;
  int height = 0;
};

// The advances of the text's characters in the dc's font.
Run Measure(HDC dc, const std::wstring& text) {
  Run run;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // em is the cell height minus internal leading, the widest advance a condensed character may
  // take.
  run.em = metrics.tmHeight - metrics.tmInternalLeading;
  run.height = metrics.tmHeight;
  if (text.empty()) return run;
  std::vector<int> ends(text.size());
  SIZE whole{};
  GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, ends.data(),
                        &whole);
  run.advances.resize(text.size());
  // GetTextExtentExPointW fills ends with cumulative widths up to each character;
  // adjacent_difference turns them into single advances, e.g. ends {12, 25, 37} becomes {12, 13,
  // 12}.
  std::adjacent_difference(ends.begin(), ends.end(), run.advances.begin());
  return run;
}

int Sum(const std::vector<int>& advances) {
  return std::accumulate(advances.begin(), advances.end(), 0);
}

void AtMostAnEm(Run& run) {
  for (int& advance : run.advances) advance = std::min(advance, run.em);
}

void Paint(HWND label) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(label, &paint);
  RECT area;
  GetClientRect(label, &area);
  // The parent's WM_CTLCOLORSTATIC brush gives the label the background the parent sets for static
  // controls; a null reply falls back to the button-face colour.
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label)));
  FillRect(dc, &area, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ before = SelectObject(dc, FontOf(label) ? FontOf(label) : GetStockObject(DEFAULT_GUI_FONT));
  const std::wstring text = TextOf(label);
  Run run = Measure(dc, text);
  // Condensing happens only when the natural sum exceeds the client width, e.g. advances {13, 13,
  // 13} with em 12 in a 38-pixel label sum to 39 and are drawn as {12, 12, 12}.
  if (Sum(run.advances) > area.right) AtMostAnEm(run);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, 0, 0, ETO_CLIPPED, &area, text.c_str(), static_cast<UINT>(text.size()),
              run.advances.data());
  SelectObject(dc, before);
  EndPaint(label, &paint);
}

LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(label); return 0;
    // Paint fills the whole client area itself, so erasing is reported as done.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      SetWindowLongPtrW(label, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
      if (LOWORD(lParam)) InvalidateRect(label, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return GetWindowLongPtrW(label, GWLP_USERDATA);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(label, message, wParam, lParam);
      InvalidateRect(label, nullptr, TRUE);
      return result;
    }
    // HTTRANSPARENT passes mouse input to the window beneath it in the same thread, so a label
    // lying over another control does not take its clicks.
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return DefWindowProcW(label, message, wParam, lParam);
  }
}

// The screen rectangle is mapped into the parent's client coordinates; the count 2 converts both
// corners.
RECT Placed(HWND control) {
  RECT at;
  GetWindowRect(control, &at);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&at), 2);
  return at;
}

// How far the label at wanted may reach along one axis (lead and end: its
// edges along it; acrossLead and acrossEnd: the other two): to its
// parent's client edge, or to the nearest other control beyond its lead
// edge that overlaps it across the axis.
LONG Limit(HWND label, const RECT& wanted, LONG RECT::*lead, LONG RECT::*end,
           LONG RECT::*acrossLead, LONG RECT::*acrossEnd) {
  HWND parent = GetParent(label);
  RECT client;
  GetClientRect(parent, &client);
  LONG limit = client.*end;
  for (HWND other = GetWindow(parent, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
    if (other == label) continue;
    const RECT at = Placed(other);
    // Strict comparisons across the axis mean a control that only touches the label's side does
    // not limit it; a control whose lead edge equals the label's own lead does, giving a limit at
    // the label's start.
    if (at.*acrossLead < wanted.*acrossEnd && at.*acrossEnd > wanted.*acrossLead &&
        at.*lead >= wanted.*lead)
      limit = std::min(limit, at.*lead);
  }
  return limit;
}

LONG RightLimit(HWND label, const RECT& wanted) {
  return Limit(label, wanted, &RECT::left, &RECT::right, &RECT::top, &RECT::bottom);
}

LONG BottomLimit(HWND label, const RECT& wanted) {
  return Limit(label, wanted, &RECT::top, &RECT::bottom, &RECT::left, &RECT::right);
}

}  // namespace

const wchar_t* LabelClass() {
  // The static initialiser runs once on the first call; the class name is returned whether or not
  // registration succeeded.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = LabelProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kLabelClass;
    return RegisterClassExW(&wc) != 0;
  }();
  static_cast<void>(registered);
  return kLabelClass;
}

LabelExtent MeasureLabel(HWND label) {
  HDC dc = GetDC(label);
  HGDIOBJ before = SelectObject(dc, FontOf(label) ? FontOf(label) : GetStockObject(DEFAULT_GUI_FONT));
  Run run = Measure(dc, TextOf(label));
  SelectObject(dc, before);
  ReleaseDC(label, dc);
  // natural is the unmodified sum; condensed is summed again after each advance is capped at an
  // em.
  LabelExtent extent{Sum(run.advances), 0, run.height};
  AtMostAnEm(run);
  extent.condensed = Sum(run.advances);
  return extent;
}

void FitLabel(HWND label, layout::Rect designed) {
  const LabelExtent text = MeasureLabel(label);
  // wanted spans at least the natural text width and the font cell height, so controls overlapping
  // that area bound the search.
  RECT wanted{designed.x, designed.y, designed.x + std::max(designed.width, text.natural),
              designed.y + std::max(designed.height, text.height)};
  // room reaches from the designed left to the nearest blocking control or the client edge, never
  // less than the designed width.
  const int room = std::max<int>(designed.width, RightLimit(label, wanted) - designed.x);
  int width = designed.width;
  // If the natural text fits in room, it gets its full width. Otherwise, if even the condensed
  // text exceeds the designed width, the label takes as much of that as room allows. If neither
  // holds, the designed width stays and Paint condenses. E.g. designed 100, room 110, natural 120,
  // condensed 108 gives 108.
  if (text.natural <= room)
    width = std::max(designed.width, text.natural);
  else if (text.condensed > designed.width)
    width = std::min(text.condensed, room);
  wanted.right = designed.x + width;
  // Height is the room down to the nearest control below, kept between the designed height and the
  // larger of that and the font cell; e.g. designed 12, cell 16, room 14 gives 14.
  const int height = std::clamp<int>(BottomLimit(label, wanted) - designed.y, designed.height,
                                     std::max(designed.height, text.height));
  SetWindowPos(label, nullptr, designed.x, designed.y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace ui::win32
