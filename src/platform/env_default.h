// Private to the platform: the process-wide Env behind Env::Default().
#pragma once

namespace platform {
class Env;
namespace internal {
// Set by Env::SetDefault; Env::Default() (in the system's env_*.cpp)
// creates the system Env when it is still null. Never deleted, so that it
// outlives every static object that may use it at process end.
extern Env* defaultEnv;
}  // namespace internal
}  // namespace platform
