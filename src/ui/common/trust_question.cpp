/*
 * Asks the user before an untrusted folder list runs. The question shows the list's comment and
 * its DIR folders, and an OK answer records the list as trusted for that drive through
 * engine::TrustList.
 */
#include "ui/common/trust_question.h"

#include "FileSub/FileSub.h"
#include "engine/trusted_lists.h"
#include "platform/dialogs.h"
#include "ui/common/auto_texts.h"

namespace ui::flows {

std::string TrustQuestionText(const engine::FolderListData& list) {
  std::string text = std::string(texts::kTrustQuestionIntro) + '\n';
  text += texts::kTrustComment + list.Comment + '\n';
  std::string key, folder;
  for (const std::string& line : list.Lines.Lines()) {
    filesub::SplitKeyValue(line, key, folder);
    // Only these lines copy anything, as the trust digest counts them.
    if (key == "DIR") text += texts::kTrustFolder + folder + '\n';
  }
  return text + texts::kTrustQuestion;
}

bool MayRunList(platform::Env* env, const std::string& backupDrive,
                const engine::FolderListData& list) {
  // A trusted list runs with no beep and no question.
  if (engine::IsListTrusted(env, backupDrive, list)) return true;
  env->Beep();
  // Any result but Ok refuses the run without trusting the list.
  if (platform::MessageDlg(TrustQuestionText(list), platform::DialogKind::Warning,
                           platform::DialogButtons::OkCancel) != platform::DialogResult::Ok)
    return false;
  engine::TrustList(env, backupDrive, list);
  return true;
}

}  // namespace ui::flows
