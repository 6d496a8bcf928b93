// The world a run works in, handed in by the front end that starts it (a
// window, muravelt-cli, a test), as the program's own globals or as any
// other Env, drive and list: the engine reads no process-wide state for
// it.
//
// The checked opens and text files of FileSub and StringList that a run
// uses still go through the process-wide Env; the front ends hand in that
// one.
#pragma once

#include <string>

#include "engine/folder_list.h"
#include "platform/env.h"

namespace engine {

struct RunContext {
  platform::Env* env;                // never null
  std::string backupDrive;           // the medium's drive, such as "e:" (CP932)
  const FolderListData& folderList;  // the folders to walk; outlives the run
  int workers = 1;                   // of the copy pool (desktop/copy_workers.h)
};

}  // namespace engine
