// "trust" and "untrust": whether the list of the backup drive's medium may
// start a backup by itself when the medium is inserted (watch). The list
// names folders of this PC, so a stranger's medium must not decide on its
// own what of them it carries off.
#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace cli {

ExitStatus RunTrustCommand(const std::vector<std::string>& args);
ExitStatus RunUntrustCommand(const std::vector<std::string>& args);

// The line "list" shows under the comment (UTF-8, without its line end).
std::string TrustLine(bool trusted);

// Before a backup the user started: true when FolderList is not yet
// trusted on BackupDrive's medium, which it tells on standard error, so
// that the run is to trust it (TrustRanList). A record that cannot be read
// is told and left alone: false.
bool WarnWhenNotTrusted();
// After it: the list ran at the user's word, so it is trusted from now on.
void TrustRanList();

}  // namespace cli
