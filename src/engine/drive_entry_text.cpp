/*
 * Builds the two texts of a drive in the drive lists: the entry text, whose tail depends on the
 * drive's kind, and the tip text, built from label and mount point.
 */
#include "engine/drive_entry_text.h"

#include "platform/cp932.h"

namespace engine {

std::string DriveEntryText(const platform::DriveInfo& drive) {
  // The letter and ':' make a two-byte string, lowered as ASCII.
  std::string text = platform::cp932::AsciiLower(std::string{drive.letter, ':'});
  switch (drive.kind) {
    case platform::DriveKind::Fixed:
    case platform::DriveKind::CdRom:
    case platform::DriveKind::Ram:
      text += " [" + platform::cp932::AsciiLower(drive.label) + "]";
      break;
    case platform::DriveKind::Network:
      if (!drive.networkName.empty()) text += " " + drive.networkName;
      break;
    case platform::DriveKind::Removable:
    case platform::DriveKind::Unknown:
      break;
  }
  return text;
}

std::string DriveTipText(const platform::DriveInfo& drive) {
  // An empty label gives the mount point alone, without the two blanks.
  return drive.label.empty() ? drive.mountPoint : drive.label + "  " + drive.mountPoint;
}

}  // namespace engine
