// A message box that SIGINT or SIGTERM closes as the player's OK would.
//
// SDL shows a box in a child process and waits for it (an X11 box is
// forked, a Wayland desktop's is a zenity process), and SDL's own handlers
// of those two signals only note them for its event queue: a box nobody
// sees, in a scripted start, would hold the program for ever.
#pragma once

#include <functional>

// Runs `show`, which shows a box and returns once it is closed. While it
// runs, SIGINT and SIGTERM (unless ignored) are taken here: either one ends
// the processes this process started since `show` began (the box's, which
// none other starts meanwhile), so `show` returns as if the box was
// answered. The handlers in place before are put back. True when such a
// signal came.
bool ShowBoxClosedBySignals(const std::function<void()>& show);
