// Where the controls of the six windows sit, in client pixels, with the
// windows' sizes, font heights, places and colours: one table for every
// toolkit that draws them.
#pragma once

#include <cstdint>

namespace ui::layout {

struct Rect {
  int x, y, width, height;
};
struct Size {
  int width, height;
};
struct Point {
  int x, y;
};

// Colours as COLORREF values (0x00BBGGRR).
constexpr std::uint32_t kLime = 0x00FF00;
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kLightYellow = 0x80FFFF;  // 8454143
constexpr std::uint32_t kPanelGrey = 0x808080;
constexpr std::uint32_t kWhite = 0xFFFFFF;

namespace form1 {
constexpr Size kClient{396, 141};
constexpr int kFontHeight = 13;
constexpr Rect kLabel1{16, 8, 234, 13};
constexpr Rect kEdit1{256, 4, 49, 21};
constexpr Rect kButton1{8, 40, 121, 41};
constexpr Rect kButton2{312, 40, 73, 33};
constexpr Rect kPanel1{0, 88, 393, 49};
constexpr Rect kLabel2{8, 8, 370, 13};  // inside Panel1
}  // namespace form1

namespace form2 {
constexpr Size kClient{266, 101};
constexpr int kFontHeight = 15;
constexpr Rect kDirBox1{24, 16, 177, 21};
constexpr Rect kButton1{56, 56, 105, 33};
}  // namespace form2

namespace form3 {
constexpr Size kClient{618, 383};
constexpr int kFontHeight = 15;
constexpr Rect kLabel1{16, 12, 75, 15};
constexpr Rect kEdit1{96, 8, 513, 23};
constexpr Rect kListBox1{8, 40, 601, 289};
constexpr int kItemHeight = 15;
constexpr Rect kButton1{8, 344, 97, 33};
constexpr Rect kButton2{120, 344, 97, 33};
constexpr Rect kButton3{400, 344, 97, 33};
constexpr Rect kButton4{512, 344, 97, 33};
}  // namespace form3

namespace form4 {
constexpr Size kClient{375, 278};
constexpr Point kPlace{200, 107};
constexpr int kFontHeight = 15;
constexpr Rect kDirCombo{8, 8, 257, 21};
constexpr Rect kLabel1{8, 36, 255, 15};
constexpr Rect kLabel2{8, 55, 325, 15};
constexpr Rect kDirListBox{8, 76, 257, 189};
constexpr int kItemHeight = 16;
constexpr int kIndentStep = 8;
constexpr Rect kButton1{280, 8, 81, 33};
constexpr Rect kButton2{280, 232, 81, 33};
}  // namespace form4

namespace form5 {
// The outer size; with a 4-pixel sizing border and a 19-pixel caption it
// leaves kClient.
constexpr Size kOuter{640, 469};
constexpr Size kClient{632, 442};
constexpr Point kPlace{188, 153};
constexpr int kFontHeight = 15;
constexpr Rect kLabel1{16, 16, 84, 15};
constexpr Rect kEdit1{104, 16, 521, 23};
constexpr Rect kLabel2{16, 48, 84, 15};
constexpr Rect kEdit2{104, 48, 521, 23};
constexpr Rect kLabel3{16, 84, 120, 15};
constexpr Rect kEdit3{136, 80, 241, 23};
constexpr Rect kLabel4{392, 84, 120, 15};
constexpr Rect kEdit4{512, 80, 113, 23};
constexpr Rect kLabel5{420, 115, 90, 15};
constexpr Rect kEdit5{512, 112, 113, 23};
constexpr Rect kShape1{424, 152, 200, 25};
constexpr Rect kShape2{424, 152, 17, 25};
constexpr Rect kListBox1{16, 120, 393, 289};
constexpr int kItemHeight = 15;
constexpr Rect kButton1{536, 368, 81, 41};
constexpr Rect kButton2{432, 368, 81, 41};
constexpr int kStatusBarHeight = 26;
constexpr int kTimerMs = 100;
// A repaint costs far more than an entry of the run: draw at this pace.
constexpr int kScreenPaceMs = 40;
}  // namespace form5

namespace form6 {
constexpr Size kClient{577, 453};
constexpr Point kPlace{335, 250};
constexpr int kFontHeight = 13;
constexpr Rect kMemo1{8, 8, 561, 441};
}  // namespace form6

}  // namespace ui::layout
