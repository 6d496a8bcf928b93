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

// Before a backup the user started, whether FolderList may run on
// BackupDrive's medium. A list this PC has not written or approved names
// folders someone else chose, and a timer or a script that runs it would
// trust it unseen: so it runs only when the user said so, with --trust
// (trustGiven) or by answering yes when standard input is a terminal,
// which is asked after its folders are shown. Refused, standard error
// names its folders and the commands that trust it. A record that cannot
// be read is told, and the list taken as not trusted.
enum class ListApproval {
  Trusted,
  ToTrust,  // the run is to trust it (TrustRanList)
  Refused,  // nothing may run: ExitStatus::NotTrusted
};
ListApproval ApproveListToRun(bool trustGiven);
// After it: the list ran at the user's word, so it is trusted from now on.
void TrustRanList();

}  // namespace cli
