#include "cli/program_context.h"

#include "FileSub/FileSub.h"

namespace cli {

engine::RunContext ProgramContext() {
  return {platform::Env::Default(), filesub::BackupDrive.Text(), engine::FolderList};
}

bool LoadProgramFolderList() {
  return engine::LoadFolderList(platform::Env::Default(), filesub::BackupDrive.Text(),
                                engine::FolderList);
}

}  // namespace cli
