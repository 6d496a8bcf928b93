/*
 * Converts between CP932 bytes and QString by going through UTF-8 with the platform's converters.
 */
#include "ui/qt/qcp932.h"

#include "platform/cp932.h"

namespace ui {

QString FromCp932(const std::string& cp932) {
  return QString::fromStdString(platform::cp932::ToUtf8Lossy(cp932));
}

std::string ToCp932(const QString& text) {
  return platform::cp932::FromUtf8Lossy(text.toStdString());
}

bool HasCp932Form(const QString& text) {
  // Only the success flag is used; the converted bytes are discarded.
  std::string unused;
  return platform::cp932::FromUtf8(text.toStdString(), &unused);
}

}  // namespace ui
