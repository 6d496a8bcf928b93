// The six windows of the program, created once at start-up in the order
// the program has always made them, and living until it ends.
#pragma once

#include <memory>

namespace ui {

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

  // The main window owns the others.
  std::unique_ptr<TForm1> Form1;
  TForm2* Form2;
  TForm3* Form3;
  TForm4* Form4;
  TForm5* Form5;
  TForm6* Form6;
};

}  // namespace ui
