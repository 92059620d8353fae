// The platform's log. The game switches the log file off at start-up, so
// lines go nowhere unless a sink is installed (tests and debugging do).
#pragma once

#include <string>

using KitLogSink = void (*)(const std::wstring& text);

void WriteLogString(const std::wstring& text);
// Installs the function that receives every logged line; null drops them.
void SetKitLogSink(KitLogSink sink);
