// Model files (.x: text, binary, and either compressed) read by the
// project's own reader through the kit's file access, so models come out of
// the archives like any other asset. Every count, length and nesting depth
// a file gives is bounded, and what its objects make the reader keep is
// bounded by the size of its body, so a damaged or hostile file is refused
// as a missing one is, never a crash nor gigabytes.
#include "platform/model_import.h"

#include <algorithm>
#include <cstring>

#include "platform/file_access.h"
#include "platform/media/media.h"
#include "platform/media/x_document.h"
#include "platform/media/x_tokens.h"
#include "platform/media/x_unpack.h"

namespace {

constexpr size_t kHeaderSize = 16;

// "xof ", a version, the form and the size of a binary real in bits
// ("0032" or "0064").
struct XHeader {
  bool binary = false;
  bool compressed = false;
  size_t realSize = 4;
};

bool ReadHeader(const std::vector<uint8_t>& bytes, XHeader* header) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "xof ", 4) != 0) return false;
  const char* form = reinterpret_cast<const char*>(bytes.data() + 8);
  const char* realBits = reinterpret_cast<const char*>(bytes.data() + 12);
  if (std::memcmp(realBits, "0032", 4) != 0 && std::memcmp(realBits, "0064", 4) != 0) return false;
  header->realSize = std::memcmp(realBits, "0064", 4) == 0 ? 8 : 4;
  header->binary = std::memcmp(form, "bin ", 4) == 0 || std::memcmp(form, "bzip", 4) == 0;
  header->compressed = std::memcmp(form, "tzip", 4) == 0 || std::memcmp(form, "bzip", 4) == 0;
  return header->binary || header->compressed || std::memcmp(form, "txt ", 4) == 0;
}

}  // namespace

bool RefuseXModel(ImportedModel* out, const char* why) {
  out->refusal = why ? why : "damaged";
  return false;
}

bool ReadXModel(const std::vector<uint8_t>& bytes, ImportedModel* out) {
  XHeader header;
  if (!ReadHeader(bytes, &header)) return RefuseXModel(out, "not a .x model");
  std::vector<uint8_t> unpacked;
  const uint8_t* body = bytes.data() + kHeaderSize;
  const uint8_t* end = bytes.data() + bytes.size();
  if (header.compressed) {
    const char* refusal = nullptr;
    if (!UnpackXBody(bytes, &unpacked, &refusal)) return RefuseXModel(out, refusal);
    body = unpacked.data();
    end = body + unpacked.size();
  } else if (!header.binary) {
    // Exporters may write more on the header's line; the objects start on the next.
    body = std::find_if(body, end, [](uint8_t c) { return c == '\n' || c == '\r'; });
    if (body != end) ++body;
  }
  XTokenReader tokens(body, static_cast<size_t>(end - body), header.binary, header.realSize);
  XDocument document;
  if (!ParseXDocument(tokens, &document)) return RefuseXModel(out, tokens.Refusal());
  return BuildXModel(document, out);
}

bool ImportXModelFile(const std::wstring& gamePath, ImportedModel* out) {
  std::vector<uint8_t> bytes;
  if (!KitReadWholeFile(gamePath, &bytes)) return RefuseXModel(out, "missing or unreadable");
  return ReadXModel(bytes, out);
}
