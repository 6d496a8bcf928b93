// Errors the platform raises as C++ exceptions.
//
// Contract: every message is CP932 text meant for the user, ready for the
// error report. Errors that concern a file always name the file. Code above
// the platform never constructs these except through the helpers below.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// Base of every error the platform raises. what() gives the same CP932 text.
class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string& messageCp932)
      : std::runtime_error(messageCp932) {}
  const char* Message() const noexcept { return what(); }
};

// Input/output error of the text-file machinery, with its numeric code.
// The text follows the code: 2, 3, 4, 5, 100, 101, 106 have their own
// texts, any other code gives "I/O ｴﾗｰ (code)".
class EInOutError : public PlatformError {
 public:
  explicit EInOutError(int code);
  int ErrorCode() const noexcept { return code_; }

 private:
  int code_;
};

// A file that exists but could not be opened (string list load).
class EFOpenError : public PlatformError {
 public:
  EFOpenError(const std::string& fileName, int systemError);
};

// A file that could not be created or written whole (string list save).
class EFCreateError : public PlatformError {
 public:
  EFCreateError(const std::string& fileName, int systemError);
  int SystemError() const noexcept { return systemError_; }

 private:
  int systemError_;
};

// A file larger than what may be read whole (string list load).
class EFileTooLarge : public PlatformError {
 public:
  EFileTooLarge(const std::string& fileName, std::int64_t limit);
};

// A list index outside 0..Count-1.
class EListError : public PlatformError {
 public:
  explicit EListError(int index);
};

// The CP932 text of an input/output error code, as EInOutError shows it.
std::string InOutErrorText(int code);

// Throws EInOutError when code is not 0.
void CheckInOutResult(int code);

// A short CP932 description of a system error code (Windows numbering,
// see env.h), used inside the messages above. Every code an Env gives has
// one of its own (on Windows, Windows' own text for the codes outside the
// program's table); "ｴﾗｰ N" is left for a code none gives.
std::string SystemErrorText(int systemError);

}  // namespace platform
