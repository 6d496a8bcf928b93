// The texts of the trust question, the tray icon and the notices, in
// CP932, for every toolkit that shows them.
#pragma once

namespace ui::texts {

// The question before a list this PC does not trust yet runs: the first
// text, the comment after kTrustComment, the folders each after
// kTrustFolder, each on a line of its own, then the question.
extern const char kTrustQuestionIntro[];
extern const char kTrustComment[];
extern const char kTrustFolder[];
extern const char kTrustQuestion[];

// The tray icon and its menu.
extern const char kTrayTip[];
extern const char kTrayAutoBackup[];
extern const char kTrayEjectAfterRun[];
extern const char kTrayRemoveMedium[];
extern const char kTrayShowMain[];
extern const char kTrayQuit[];

// Notices.
extern const char kNoticeMedium[];
extern const char kNoticeBusy[];
extern const char kNoticeUntrustedTitle[];
extern const char kNoticeUntrusted[];
extern const char kNoticeRemovedTitle[];
extern const char kNoticeRemoved[];

}  // namespace ui::texts
