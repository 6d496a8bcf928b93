// What the commands hand the engine: the program's Env, the stored backup
// drive (BackupDrive) and the folder list of its medium (FolderList), as
// the windowed program hands them in.
#pragma once

#include "engine/run_context.h"

namespace cli {

engine::RunContext ProgramContext();

// FolderList from the list file of BackupDrive's medium; false when it has
// none (engine::LoadFolderList).
bool LoadProgramFolderList();

}  // namespace cli
