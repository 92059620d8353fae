#include "platform/archive_hooks.h"

// Empty until the archive layer installs its steps.
ArchiveAccessHooks gArchiveAccessHooks = {nullptr, nullptr};
