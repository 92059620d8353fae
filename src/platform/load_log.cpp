#include "platform/load_log.h"

namespace {
std::vector<std::wstring> gFailedKitLoads;
}  // namespace

void RecordFailedKitLoad(const wchar_t* path) {
  if (gFailedKitLoads.size() >= FAILED_KIT_LOAD_LIMIT) return;
  gFailedKitLoads.emplace_back(path ? path : L"(no path)");
}

const std::vector<std::wstring>& FailedKitLoads() { return gFailedKitLoads; }

void ClearFailedKitLoads() { gFailedKitLoads.clear(); }
