/*
 * Holds one process-wide set of decoder pointers, all null until InstallMediaDecoders copies a set
 * in; ImportModelFile clears its output, then calls the installed model reader or refuses with a
 * reason.
 */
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
  if (!gMediaDecoders.importModel) {
    out->refusal = "no model reader in this program";
    return false;
  }
  if (gMediaDecoders.importModel(gamePath, out)) return true;
  // A reader that fails without giving a reason is told as damaged.
  if (out->refusal.empty()) out->refusal = "damaged";
  return false;
}
