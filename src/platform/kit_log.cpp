/*
 * Passes each logged line to whichever sink is installed; the atomic pointer lets one thread swap
 * the sink while others log.
 */
#include "platform/kit_log.h"

#include <atomic>

namespace {
std::atomic<KitLogSink> gKitLogSink{nullptr};
}

void WriteLogString(const std::wstring& text) {
  KitLogSink sink = gKitLogSink.load();
  if (sink) sink(text);
}

void SetKitLogSink(KitLogSink sink) { gKitLogSink.store(sink); }
