// The Linux Env's public part, under the include path its users know.
#pragma once

#include "platform/posix/posix_env.h"
