// The letters of detected drives, given as Windows gives them: a volume
// gets the lowest free letter from d: the first time it is seen and keeps
// it. The letter is remembered by the volume's identity
// (volume_identity.h) and given again whenever it is free at the volume's
// insertion; a volume keeps its letter while it stays mounted. Letters of
// absent volumes are free for others, so media inserted one at a time
// share one, as the backup drive setting expects.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/env.h"

namespace platform::posix {

struct Volume {
  std::string identity;
  DriveKind kind = DriveKind::Fixed;
  std::string point;  // its mount point
};

struct LetteredVolume {
  char letter;  // d..z
  Volume volume;
};

// The letter of each volume seen, as the file drives.seen keeps it: one
// "e: <identity>" a line, the identity's bytes outside printable ASCII and
// its "\" written as \ooo escapes.
class LetterMemory {
 public:
  // Takes in the lines of text; a malformed one is passed over.
  void Read(std::string_view text);
  std::string Text() const;
  // 0 for a volume not seen before.
  char LetterOf(const std::string& identity) const;
  // Keeps the letter of a volume not seen before; false for one seen.
  bool Remember(const std::string& identity, char letter);

 private:
  std::vector<std::pair<std::string, char>> letters_;  // in the order seen
};

// The letters of volumes, in mount-point order, when present held theirs
// before: those still mounted keep them, the others get the one memory
// has for them when it is free, else the lowest free one, which memory
// keeps for a volume seen for the first time. c: is never given; a volume
// beyond z: gets none.
std::vector<LetteredVolume> GiveLetters(const std::vector<Volume>& volumes,
                                        const std::vector<LetteredVolume>& present,
                                        LetterMemory& memory);

}  // namespace platform::posix
