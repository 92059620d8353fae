#include "platform/model_pictures.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/backend.h"
#include "platform/file_access.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/load_log.h"
#include "platform/model_textures.h"
#include "platform/paths.h"
#include "platform/picture_file.h"
#include "platform/text_codec.h"

namespace {

// One file the model's texture names lead to.
struct TextureFile {
  TexturePlace place;
  std::wstring name;          // the first name that leads to it, as the model writes it
  std::vector<uint8_t> head;  // its header as judged
  BmpLayout layout;
  bool judged = false;
  int image = -1;
};

// The pictures not read, by why, told once per model for each reason: "model:
// <file> names <count> picture(s) <why> (such as "<name>"); they are not read".
class PicturesNotRead {
 public:
  void Add(const std::string& why, const std::wstring& name, const std::wstring& recorded) {
    auto [entry, added] = names_.emplace(why, std::make_pair(name, 0));
    if (added) order_.push_back(why);
    ++entry->second.second;
    RecordFailedKitLoad(recorded.c_str());
  }
  void Tell(const std::wstring& modelPath) const {
    for (const std::string& why : order_) {
      const auto& [name, count] = names_.at(why);
      std::fprintf(stderr, "model: %s names %d picture(s) %s (such as \"%s\"); they are not read\n",
                   MapGamePath(modelPath).c_str(), count, why.c_str(), WideToUtf8(name).c_str());
    }
  }

 private:
  std::map<std::string, std::pair<std::wstring, int>> names_;  // the first name and how many
  std::vector<std::string> order_;                             // the reasons as first met
};

// Opens the file for its picture, as far as the budget left can take an
// archive entry unpacked whole, and makes sure it is the file checked.
bool OpenTextureFile(const TextureFile& texture, uint64_t memoryLeft, AssetFile* file, std::string* why) {
  *file = AssetFile(texture.place.path, MostBmpFileBytes(memoryLeft));
  if (!file->IsOpen()) {
    *why = file->WasTooLarge() ? "in archive entries larger than the model's budget leaves room for"
                               : "that are missing or cannot be read";
    return false;
  }
  return IsTheCheckedFile(texture.place, *file, why);
}

// Reads the file's header and judges it; not a pixel is read.
bool JudgeTextureFile(TextureFile* texture, uint64_t memoryLeft, std::string* why) {
  AssetFile file;
  if (!OpenTextureFile(*texture, memoryLeft, &file, why)) return false;
  std::string problem;
  if (!ReadPictureHead(file, &texture->head, &texture->layout, &problem)) {
    *why = "that cannot be decoded (" + problem + ")";
    return false;
  }
  texture->judged = true;
  return true;
}

// Reads the judged file as far as its picture goes and decodes it; the
// file's bytes are let go before the picture is handed to the backend.
bool DecodeTextureFile(TextureFile* texture, uint64_t memoryLeft, std::string* why) {
  AssetFile file;
  if (!OpenTextureFile(*texture, memoryLeft, &file, why)) return false;
  std::vector<uint8_t> bytes;
  BmpLayout layout;
  std::string problem;
  if (!ReadPictureHead(file, &bytes, &layout, &problem) || bytes != texture->head) {
    *why = "that changed between their check and their read";
    return false;
  }
  ImagePixels pixels;
  if (!ReadPictureRest(file, layout, &bytes, &problem) || !DecodeBmp(bytes, &pixels)) {
    *why = "that cannot be decoded (" + (problem.empty() ? std::string("damaged pixels") : problem) + ")";
    return false;
  }
  std::vector<uint8_t>().swap(bytes);
  texture->image = ImageFromPixels(&pixels, texture->place.path.c_str());
  if (texture->image == -1) *why = "that the picture backend could not take";
  return texture->image != -1;
}

}  // namespace

bool LoadModelPictures(const std::wstring& modelPath, const std::vector<std::wstring>& names, uint64_t memoryLeft,
                       ModelPictures* out) {
  *out = ModelPictures();
  PicturesNotRead notRead;
  std::vector<TextureFile> files;
  std::map<std::string, size_t> fileOf;  // by the file's key
  std::vector<size_t> fileOfName;        // for each name; SIZE_MAX for none
  for (const std::wstring& name : names) {
    TextureFile texture;
    std::string why;
    if (!ResolveTexturePath(modelPath, name, &texture.place, &why)) {
      // The texture's slot stays, empty: each later material keeps its own picture.
      fileOfName.push_back(SIZE_MAX);
      notRead.Add(why, name, name);
      continue;
    }
    const auto [known, added] = fileOf.emplace(texture.place.file, files.size());
    if (added) {
      texture.name = name;
      files.push_back(std::move(texture));
    }
    fileOfName.push_back(known->second);
  }
  // Every header is judged before any picture is decoded.
  uint64_t wanted = 0;
  for (TextureFile& texture : files) {
    std::string why;
    if (JudgeTextureFile(&texture, memoryLeft, &why)) {
      wanted += texture.layout.decodedBytes;
    } else {
      notRead.Add(why, texture.name, texture.place.path);
    }
  }
  if (wanted > memoryLeft) return false;
  for (TextureFile& texture : files) {
    std::string why;
    if (!texture.judged) continue;
    if (DecodeTextureFile(&texture, memoryLeft, &why)) {
      out->pictures.push_back(texture.image);
    } else {
      notRead.Add(why, texture.name, texture.place.path);
    }
  }
  for (size_t file : fileOfName) out->textureImages.push_back(file == SIZE_MAX ? -1 : files[file].image);
  notRead.Tell(modelPath);
  return true;
}
