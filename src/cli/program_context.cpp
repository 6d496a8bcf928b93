#include "cli/program_context.h"

#include "FileSub/FileSub.h"
#include "engine/copy_pool.h"

namespace cli {

engine::RunContext ProgramContext() {
  return {platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList,
          engine::CopyWorkersForMachine()};
}

bool LoadProgramFolderList() {
  return engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(),
                                engine::FolderList);
}

}  // namespace cli
