// The exit statuses of muravelt-cli, as --help lists them.
#pragma once

namespace cli {

enum class ExitStatus : int {
  Complete = 0,
  // A fatal error or a platform error: the message is on standard error.
  // filesub::FatalError ends the process with EXIT_FAILURE, the same code.
  Fatal = 1,
  Usage = 2,
  Aborted = 3,
  // The medium did not take the run's writes: full, gone, replaced, or its
  // final flush failed.
  WriteFailed = 4,
  // No backup drive chosen yet, or no folder list on the medium.
  NothingToDo = 5,
  // The run went through, but the report names entries it did not back up;
  // for verify: some files differ from their copies or were not checked.
  SomeNotBackedUp = 6,
  // Another run holds the medium's lock: nothing was written or logged.
  MediumBusy = 7,
  // A dry run's files need more bytes than the drive has free.
  DoesNotFit = 8,
  // eject: the system would not let go of the medium (in use, or no
  // medium); the reason is on standard error.
  NotEjected = 9,
  // backup: the medium's list is not trusted on this PC, and nobody ran it
  // with --trust or answered yes; nothing was copied or logged.
  NotTrusted = 10,
};

}  // namespace cli
