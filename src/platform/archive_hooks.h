// The two steps by which the kit starts and stops archive access. The
// platform sits below the archive layer and cannot call it; the archive layer
// installs its steps here before the kit starts. With no steps installed the
// kit starts without them (files are then read as they stand).
#pragma once

struct ArchiveAccessHooks {
  void (*start)();  // called once the kit's devices run, before any file is opened
  void (*stop)();   // called at kit shutdown, after the devices stopped
};

extern ArchiveAccessHooks gArchiveAccessHooks;
