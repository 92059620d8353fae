// The pictures a model's texture names lead to, loaded within the model's
// memory budget. Every name is first followed to the file it leads to (and
// refused where it leads out of the data folders); every file's header is
// then read and judged before any picture is decoded, so a model whose
// pictures would pass its budget costs no pixel memory; and each file is
// read only as far as its picture goes. A picture that is not read leaves
// its texture empty and is told on stderr, once per model for each reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ModelPictures {
  // The image handle of each texture name (-1 for none). Names that lead
  // to one file share its picture.
  std::vector<int> textureImages;
  // Each image handle once: what the model releases.
  std::vector<int> pictures;
};

// Loads the pictures of the model at `modelPath` whose materials name
// `names`, into `out`. False when they would take more than `memoryLeft`
// bytes decoded: then none is decoded and `out` holds none.
bool LoadModelPictures(const std::wstring& modelPath, const std::vector<std::wstring>& names, uint64_t memoryLeft,
                       ModelPictures* out);
