#include "FileSub/FileSub.h"

#include <cstdlib>

#include "platform/dialogs.h"
#include "platform/env.h"

namespace filesub {

using platform::Env;

void FatalError(const std::string& message) {
  const std::string text = "_VoSub Error : " + message;
  Env::Default()->Beep();
  platform::MessageDlg(text, platform::DialogKind::Error,
                       platform::DialogButtons::Ok);
  // Nothing may be saved after a fatal error, so no exit handler runs; the
  // status tells a calling script that the program failed.
  std::_Exit(EXIT_FAILURE);
}

void CheckFileName(const std::string& tag, const std::string& name) {
  if (name.empty()) FatalError(tag + " / ファイル名が無い");
  if (name.size() > 240) FatalError(tag + " / ファイル名が異常に長い");
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || byte == 0xFF)
      FatalError(tag + " / ファイル名に制御コードが含まれている");
  }
}

}  // namespace filesub
