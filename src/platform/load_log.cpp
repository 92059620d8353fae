/*
 * Keeps two capped lists of failed loads: every failure goes to the path list, and a model's
 * failure also goes to a list with its reason. Each list stops growing at FAILED_KIT_LOAD_LIMIT on
 * its own; taking empties only the model list, and clearing empties both.
 */
#include "platform/load_log.h"

namespace {
std::vector<std::wstring> gFailedKitLoads;
std::vector<FailedModelLoad> gFailedModelLoads;
}  // namespace

void RecordFailedKitLoad(const wchar_t* path) {
  if (gFailedKitLoads.size() >= FAILED_KIT_LOAD_LIMIT) return;
  gFailedKitLoads.emplace_back(path ? path : L"(no path)");
}

const std::vector<std::wstring>& FailedKitLoads() { return gFailedKitLoads; }

void ClearFailedKitLoads() {
  gFailedKitLoads.clear();
  gFailedModelLoads.clear();
}

void RecordFailedModelLoad(const wchar_t* path, const std::string& reason) {
  RecordFailedKitLoad(path);
  if (gFailedModelLoads.size() >= FAILED_KIT_LOAD_LIMIT) return;
  gFailedModelLoads.push_back(FailedModelLoad{path ? path : L"(no path)", reason});
}

std::vector<FailedModelLoad> TakeFailedModelLoads() {
  std::vector<FailedModelLoad> taken;
  taken.swap(gFailedModelLoads);
  return taken;
}
