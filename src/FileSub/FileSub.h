// File support: checked file access that ends the program on misuse, the
// numbered text files, the backup-drive setting and the key-value parser.
//
// Misuse and open failures never return: they call FatalError, which beeps,
// shows the message and ends the process at once. Failures of the text-file
// machinery raise platform::EInOutError instead.
#pragma once

#include <cstdint>
#include <string>

namespace filesub {

// The backup drive: a length-prefixed string of capacity 7 in 8 bytes,
// stored in the settings file exactly as held here.
struct BackupDriveRecord {
  std::uint8_t bytes[8] = {};
  std::string Text() const;  // the first bytes[0] characters (at most 7)
};
static_assert(sizeof(BackupDriveRecord) == 8);

extern BackupDriveRecord BackupDrive;

// "_VoSub Error : " + message: beep, error dialog with OK, then the process
// ends at once with a non-zero status. No destructor or close handler runs
// and no buffer is flushed.
[[noreturn]] void FatalError(const std::string& message);

// Ends the program for an empty name, one over 240 bytes, or one holding a
// byte below 0x20, 0x7F or 0xFF; tag prefixes the message.
void CheckFileName(const std::string& tag, const std::string& name);

// Modes "r" (0 for a missing file), "c" (create anew), "rw". No sharing.
std::int32_t _FileOpen(const std::string& name, const std::string& mode);
std::int32_t _FileRead(std::int32_t handle, void* buffer, std::int32_t count);
std::int32_t _FileWrite(std::int32_t handle, const void* buffer,
                        std::int32_t count);
void _FileClose(std::int32_t handle);

// Numbered text files, ids 1..16; _fopen returns 0 when all are in use.
// Modes "r", "w", "a".
int _fopen(const std::string& name, const std::string& mode);
void _fgets(int id, std::string& line);
void _fputs(int id, const std::string& line);
bool _feof(int id);
void _fclose(int id);

// The executable's folder with its trailing "\", such as "C:\Tools\".
std::string ExeFolder();

// Loads BackupDrive from "muravelt.pm" next to the executable; returns the
// handle used, 0 when there is no settings file. A settings file that
// cannot be opened or read ends the program, with the system's reason.
std::int32_t LoadDriveSetting();
// Stores BackupDrive in "muravelt.pm" whole or not at all: written first to
// "muravelt.tm" next to it, which then replaces it. A settings file or a
// new file that cannot be created ends the program as _FileOpen does; a
// record that cannot be written, closed or put in place raises
// platform::EFCreateError naming the settings file, which keeps its old
// content.
void SaveDriveSetting();
// At most 7 bytes of text; bytes after them keep their old values.
void SetBackupDrive(const std::string& text);

// Splits one folder-list line into an upper-cased key and a value of at
// most 80 bytes; both empty when the line holds no pair. A line holding a
// NUL byte holds none: no folder name can hold one.
void SplitKeyValue(const std::string& line, std::string& key,
                   std::string& value);

}  // namespace filesub
