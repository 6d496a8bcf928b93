// A list this PC has not written or approved names folders someone else
// chose: before it runs, the user sees them and decides (engine's
// trusted_lists.h).
#pragma once

#include <string>

#include "engine/folder_list.h"
#include "platform/env.h"

namespace ui::flows {

// The question's text (CP932): the medium's comment and its folders.
std::string TrustQuestionText(const engine::FolderListData& list);

// True when list may run on backupDrive's medium: it is trusted, or the
// user answered the question with OK, which trusts it. A beep comes with
// the question.
bool MayRunList(platform::Env* env, const std::string& backupDrive,
                const engine::FolderListData& list);

}  // namespace ui::flows
