// Linked into the test programs that read real pictures or models: the media
// library's decoders are in place before the first test runs.
#include "platform/media/media.h"

namespace {
const bool kMediaInstalled = (InstallMediaLibrary(), true);
}  // namespace
