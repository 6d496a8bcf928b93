// Accepts only text that code page 932 can hold, so that what the user
// types is what the medium's list file gets.
#pragma once

#include <QValidator>

namespace ui {

class Cp932Validator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};

}  // namespace ui
