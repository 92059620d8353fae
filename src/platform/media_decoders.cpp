#include "platform/media_decoders.h"

#include "platform/model_import.h"

namespace {
MediaDecoders gMediaDecoders;
}  // namespace

void InstallMediaDecoders(const MediaDecoders& decoders) { gMediaDecoders = decoders; }

const MediaDecoders& InstalledMediaDecoders() { return gMediaDecoders; }

bool ImportModelFile(const std::wstring& gamePath, ImportedModel* out) {
  if (!out) return false;
  *out = ImportedModel();
  return gMediaDecoders.importModel && gMediaDecoders.importModel(gamePath, out);
}
