// The settings file holding any bytes.
#include "FileSub/FileSub.h"
#include "fuzz_check.h"
#include "fuzz_drives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The settings file sits beside the executable, in the host folder of c:.
  const std::string settings = fuzz::Drives().ExeHostFolder() + "/muravelt.pm";
  testing_support::WriteHostFile(settings, fuzz::Bytes(data, size));
  // Clearing the record first means the size check sees only what this load read.
  filesub::BackupDrive = {};
  fuzz::Check(filesub::LoadDriveSetting() > 0, "the settings file is found");
  const std::string drive = filesub::BackupDrive.Text();
  fuzz::Check(drive.size() <= 7, "the drive holds at most 7 bytes");

  // What was loaded is saved and loaded back unchanged.
  const filesub::BackupDriveRecord loaded = filesub::BackupDrive;
  filesub::SaveDriveSetting();
  filesub::BackupDrive = {};
  filesub::LoadDriveSetting();
  // All 8 bytes of the record are compared, so bytes past the drive text must also come back after
  // the save and reload.
  fuzz::Check(std::equal(loaded.bytes, loaded.bytes + 8, filesub::BackupDrive.bytes),
              "the record survives a save");
  return 0;
}
