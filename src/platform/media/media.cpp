/*
 * Hands the kit this library's BMP pixel decoder and .x model importer through
 * InstallMediaDecoders.
 */
#include "platform/media/media.h"

#include "platform/media_decoders.h"

void InstallMediaLibrary() {
  MediaDecoders decoders;
  decoders.decodeBmpPixels = DecodeBmpPixels;
  decoders.importModel = ImportXModelFile;
  InstallMediaDecoders(decoders);
}
