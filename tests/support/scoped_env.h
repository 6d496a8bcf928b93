// Installs an Env as the process-wide one for a scope and puts the one
// before it back at the end of the scope, also when a failed assertion
// leaves the test early: no later test may find a destroyed Env installed.
#pragma once

#include "platform/env.h"

namespace testing_support {

class ScopedEnv {
 public:
  explicit ScopedEnv(platform::Env* env) : previous_(platform::Env::SetDefault(env)) {}
  ~ScopedEnv() { platform::Env::SetDefault(previous_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  platform::Env* previous_;
};

}  // namespace testing_support
