/*
 * Builds the engine's run context from program-wide state: the default Env, the stored backup
 * drive's text, engine::FolderList and the machine's copy workers.
 */
#include "cli/program_context.h"

#include "FileSub/FileSub.h"
#include "desktop/copy_workers.h"

namespace cli {

engine::RunContext ProgramContext() {
  return {platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList,
          desktop::CopyWorkersForMachine()};
}

// Fills engine::FolderList, the same list that ProgramContext hands to the engine.
bool LoadProgramFolderList() {
  return engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(),
                                engine::FolderList);
}

}  // namespace cli
