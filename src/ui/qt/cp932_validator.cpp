/*
 * Text either fits code page 932 whole or is refused; there is no Intermediate state.
 */
#include "ui/qt/cp932_validator.h"

#include "ui/qt/qcp932.h"

namespace ui {

QValidator::State Cp932Validator::validate(QString& input, int&) const {
  return HasCp932Form(input) ? Acceptable : Invalid;
}

}  // namespace ui
