// One copy of a file onto the medium, made on a worker of the copy pool
// (copy_pool.h): every call it makes goes to the Env, none to the view or
// the run's state, so several copiers work at once.
//
// A copy is written under a temporary name of the copier's own (see
// temp_names.h) and put in place of the medium's copy, by one rename,
// only once it is whole, closed, stamped with the source's time and given
// its attributes; until then the medium keeps the previous copy, also
// through a crash. A copy that fails leaves no temporary file.
//
// A copy that replaces an older one is flushed before the rename (on
// Windows every copy is); an older copy that is read-only, hidden or
// system is replaced all the same.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/copy_buffer.h"
#include "engine/copy_failure.h"
#include "engine/copy_on_medium.h"
#include "engine/file_handle.h"
#include "engine/temp_names.h"
#include "engine/walked_file.h"
#include "platform/env.h"

namespace engine {

// What became of one copy.
struct CopyOutcome {
  // Of a file handed in unlisted: what the medium held (CopyOnMedium).
  // Same and NameNotHeld: nothing was tried.
  CopyOnMedium found = CopyOnMedium::Missing;
  bool sourceGone = false;  // gone since the listing: nothing was tried
  CopyFailure failure;      // None: the copy is in place
  bool undated = false;     // the medium kept no time for it
  std::int32_t attr = 0;    // the DOS bits it was given
};

class FileCopier {
 public:
  // roomLost, where several copiers work at once: counts the copies that
  // found the medium full. One that does bumps it before it frees its
  // room, and a copy that sees it other than roomLostSeen (its value when
  // the copy started) stops moving data and fails as if the medium were
  // full (MovedData::gaveWay), so that the room goes to the copies the pool
  // tries again alone (copy_pool.h).
  explicit FileCopier(platform::Env* env, std::atomic<unsigned>* roomLost = nullptr);

  // Puts a copy of file.source in place of file.destination; unlisted,
  // the medium is asked first what it holds there (copy_on_medium.h).
  CopyOutcome Copy(const WalkedFile& file, bool unlisted, unsigned roomLostSeen = 0);

 private:
  // One stage after the other: the temporary file, its access, its data
  // (move_data.h), the test that the source did not change, its date, its
  // flush and close, its attributes, the rename. Both files are closed
  // when it returns.
  CopyFailure CopyIntoPlace(FileHandle& in, const WalkedFile& file, CopyOutcome& outcome);
  // Opens the temporary file in destinationFile's folder; failure is set
  // when it cannot.
  std::int32_t CreateTemp(const std::string& destinationFile, CopyFailure& failure);
  // time: the source's DOS date-time; modified: its stamp's (FileStamp).
  CopyFailure StampDate(FileHandle& out, platform::DosDateTime time, std::int64_t modified,
                        CopyOutcome& outcome);
  CopyFailure SetAttributes(std::int32_t attr);
  CopyFailure PutInPlace(const WalkedFile& file);
  void RemoveTemp();

  platform::Env* const env_;
  std::atomic<unsigned>* const roomLost_;
  unsigned roomLostSeen_ = 0;  // of the copy in hand
  bool gaveWay_ = false;       // the copy in hand gave way
  CopyBuffer buffer_;
  platform::FindData found_;  // reused by every look-up
  const std::string tempName_;  // this copier's, in every folder
  std::string temp_;            // the temporary file of the copy in hand
  bool tempMade_ = false;
};

// What keeps a file from being replaced, on Windows as here.
inline constexpr std::int32_t kBlockingAttributes =
    platform::faReadOnly | platform::faHidden | platform::faSysFile;

}  // namespace engine
