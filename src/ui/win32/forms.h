// The windows of the program, created once at start-up in the order the
// program has always made them, and living until it ends; before them the
// application window that owns them.
#pragma once

#include <memory>

namespace ui::win32 {

class ApplicationWindow;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;

struct Forms {
  Forms();
  ~Forms();
  Forms(const Forms&) = delete;
  Forms& operator=(const Forms&) = delete;

  std::unique_ptr<ApplicationWindow> Application;
  std::unique_ptr<TForm1> Form1;
  std::unique_ptr<TForm2> Form2;
  std::unique_ptr<TForm3> Form3;
  std::unique_ptr<TForm4> Form4;
  std::unique_ptr<TForm5> Form5;
  std::unique_ptr<TForm6> Form6;
};

}  // namespace ui::win32
