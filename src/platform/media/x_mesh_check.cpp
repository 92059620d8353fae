#include "platform/media/x_mesh_check.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace {

constexpr size_t kHeaderSize = 16;

bool IsMark(const std::string& token) { return token == "{" || token == "}" || token == ";" || token == ","; }
// A name or a keyword: a "Mesh" after one is a name, not an object.
bool IsWord(const std::string& token) { return !token.empty() && !IsMark(token) && token[0] != '<'; }

// The text form token by token, split as the importer splits it: white space
// and comments ('#' or "//" to the end of the line) part words, and each of
// ";,{}" is a token of its own.
class TextTokens {
 public:
  TextTokens(const std::vector<uint8_t>& bytes, size_t from) : bytes_(bytes), at_(from) {}

  // Every text token is whole: a string left open ends with the file.
  bool Broken() const { return false; }

  // The next token; empty at the end. A quoted string is one token, marks
  // and all, as where the importer reads a string.
  std::string Next() {
    SkipBlank();
    const size_t from = at_;
    if (at_ < bytes_.size() && bytes_[at_] == '"') at_ = std::min(Closing(at_) + 1, bytes_.size());
    while (at_ < bytes_.size() && !std::isspace(bytes_[at_])) {
      const char c = static_cast<char>(bytes_[at_]);
      if (c == ';' || c == ',' || c == '{' || c == '}') {
        if (at_ == from) ++at_;
        break;
      }
      ++at_;
    }
    return std::string(bytes_.begin() + from, bytes_.begin() + at_);
  }
  // A quoted string and the semicolon right after it.
  bool String() {
    SkipBlank();
    if (at_ >= bytes_.size() || bytes_[at_] != '"') return false;
    const size_t close = Closing(at_);
    if (close + 1 >= bytes_.size() || bytes_[close + 1] != ';') return false;
    at_ = close + 2;
    return true;
  }
  // A count or an index: digits, then a separator. The importer takes a minus
  // sign as well and makes the number a huge one; no mesh needs one.
  bool Count(uint64_t* value) {
    SkipBlank();
    size_t end = at_;
    *value = 0;
    while (end < bytes_.size() && std::isdigit(bytes_[end]) && *value <= UINT32_MAX) {
      *value = *value * 10 + (bytes_[end++] - '0');
    }
    if (end == at_ || *value > UINT32_MAX) return false;
    at_ = end;
    return Separator();
  }
  // A real number (its digits are the importer's to judge), then a separator.
  bool Real() { return IsWord(Next()) && Separator(); }
  // The separator a list may put after an item.
  void OptionalSeparator() {
    SkipBlank();
    if (at_ < bytes_.size() && (bytes_[at_] == ';' || bytes_[at_] == ',')) ++at_;
  }

 private:
  bool Separator() {
    const std::string mark = Next();
    return mark == ";" || mark == ",";
  }
  // Where the string opened at `quote` closes (the end when it does not).
  size_t Closing(size_t quote) const {
    size_t at = quote + 1;
    while (at < bytes_.size() && bytes_[at] != '"') ++at;
    return at;
  }
  void SkipBlank() {
    while (at_ < bytes_.size()) {
      if (std::isspace(bytes_[at_])) {
        ++at_;
      } else if (bytes_[at_] == '#' || (bytes_[at_] == '/' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '/')) {
        while (at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
      } else {
        return;
      }
    }
  }

  const std::vector<uint8_t>& bytes_;
  size_t at_;
};

// The binary form: tokens of a 16-bit kind; the numbers of a mesh come from
// lists of integers or reals, read one by one across list ends as the
// importer reads them.
class BinaryTokens {
 public:
  BinaryTokens(const std::vector<uint8_t>& bytes, size_t floatSize) : bytes_(bytes), floatSize_(floatSize) {}

  // Names and strings as their text, marks as in the text form, other
  // tokens as "<kind>"; empty at the end or on a token the importer stops at.
  std::string Next() {
    if (Left() < 2) return "";
    const unsigned kind = Word();
    if (kind == 1 || kind == 2) {  // name, string
      if (Left() < 4) return Break();
      const uint32_t length = Dword();
      if (length > Left()) return Break();
      const std::string text(bytes_.begin() + at_, bytes_.begin() + at_ + length);
      at_ += length + (kind == 2 ? 2 : 0);
      return text;
    }
    if (kind == 6 || kind == 7) {  // lists are skipped whole
      if (Left() < 4) return Break();
      const uint64_t size = static_cast<uint64_t>(Dword()) * (kind == 6 ? 4 : floatSize_);
      if (size > Left()) return Break();
      at_ += size;
      return "<list>";
    }
    switch (kind) {
      case 3: at_ += 4; return "<integer>";
      case 5: at_ += 16; return "<guid>";
      case 0x0a: return "{";
      case 0x0b: return "}";
      case 0x13: return ",";
      case 0x14: return ";";
      case 0x1f: return "template";
      default: break;
    }
    // Brackets, keywords of templates and the like; the importer stops at any other kind.
    return (kind >= 0x0c && kind <= 0x12) || (kind >= 0x28 && kind <= 0x34) ? "<mark>" : "";
  }
  bool Count(uint64_t* value) {
    if (!Item(6, 4)) return false;
    *value = Dword();
    return true;
  }
  bool Real() {
    if (!Item(7, floatSize_)) return false;
    at_ += floatSize_;
    return true;
  }
  void OptionalSeparator() {}
  // True once a token claimed more bytes than the file has left: the
  // importer would copy that length out of the file, so the file is refused
  // even where the walk took it for the end.
  bool Broken() const { return broken_; }
  // A string token (the importer does not ask which kind it is).
  bool String() {
    Next();
    return true;
  }

 private:
  // Starts a list when none is open (a single number counts as a list of
  // one); true when `size` bytes of the number are there.
  bool Item(unsigned listKind, size_t size) {
    if (listLeft_ == 0 && Left() >= 2) {
      const unsigned kind = Word();
      listLeft_ = kind == listKind && Left() >= 4 ? Dword() : 1;
    }
    --listLeft_;
    return Left() >= size;
  }
  std::string Break() {
    broken_ = true;
    return "";
  }
  size_t Left() const { return at_ < bytes_.size() ? bytes_.size() - at_ : 0; }
  unsigned Word() {
    const unsigned value = bytes_[at_] | bytes_[at_ + 1] << 8;
    at_ += 2;
    return value;
  }
  uint32_t Dword() {
    const uint32_t value = static_cast<uint32_t>(bytes_[at_]) | static_cast<uint32_t>(bytes_[at_ + 1]) << 8 |
                           static_cast<uint32_t>(bytes_[at_ + 2]) << 16 | static_cast<uint32_t>(bytes_[at_ + 3]) << 24;
    at_ += 4;
    return value;
  }

  const std::vector<uint8_t>& bytes_;
  const size_t floatSize_;
  size_t at_ = kHeaderSize;
  uint32_t listLeft_ = 0;  // wraps below zero as the importer's count does
  bool broken_ = false;
};

// An object's optional name and its opening brace.
template <class Tokens>
bool OpenObject(Tokens& in) {
  const std::string first = in.Next();
  return first == "{" || in.Next() == "{";
}

template <class Tokens>
bool SkipReals(Tokens& in, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    if (!in.Real()) return false;
  }
  return true;
}

template <class Tokens>
bool SkipVectors(Tokens& in, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    if (!SkipReals(in, 3)) return false;
    in.OptionalSeparator();
  }
  return true;
}

// Tokens up to the brace that closes an object already opened.
template <class Tokens>
bool SkipToClosingBrace(Tokens& in) {
  for (int depth = 1; depth > 0;) {
    const std::string token = in.Next();
    if (token.empty()) return false;
    if (token == "{") ++depth;
    if (token == "}") --depth;
  }
  return true;
}

// The rest of an object the importer does not look into: up to its opening
// brace (whatever stands before it), then to the brace that closes it.
template <class Tokens>
bool SkipObject(Tokens& in) {
  for (std::string token = in.Next(); token != "{"; token = in.Next()) {
    if (token.empty()) return false;
  }
  return SkipToClosingBrace(in);
}

// The vertices and faces of a mesh: what its other parts are checked against.
struct MeshShape {
  uint64_t vertices = 0;
  std::vector<uint64_t> corners;  // of each face
};

// A face list: its count, then each face's corner count and corners, every
// corner below `items`.
template <class Tokens>
bool FacesNameItems(Tokens& in, uint64_t items, std::vector<uint64_t>* corners) {
  uint64_t faces = 0;
  if (!in.Count(&faces)) return false;
  for (uint64_t f = 0; f < faces; ++f) {
    uint64_t count = 0;
    if (!in.Count(&count)) return false;
    for (uint64_t k = 0; k < count; ++k) {
      uint64_t index = 0;
      if (!in.Count(&index) || index >= items) return false;
    }
    corners->push_back(count);
    in.OptionalSeparator();
  }
  return true;
}

// Normals have faces of their own, one for each face of the mesh with as
// many corners, each naming a normal of the list.
template <class Tokens>
bool NormalsFit(Tokens& in, const MeshShape& mesh) {
  uint64_t normals = 0;
  std::vector<uint64_t> corners;
  return OpenObject(in) && in.Count(&normals) && SkipVectors(in, normals) && FacesNameItems(in, normals, &corners) &&
         corners == mesh.corners && in.Next() == "}";
}

// A bone's weights name vertices of the mesh.
template <class Tokens>
bool WeightsFit(Tokens& in, const MeshShape& mesh) {
  uint64_t weights = 0;
  if (!OpenObject(in) || !in.String() || !in.Count(&weights)) return false;
  for (uint64_t i = 0; i < weights; ++i) {
    uint64_t vertex = 0;
    if (!in.Count(&vertex) || vertex >= mesh.vertices) return false;
  }
  return SkipReals(in, weights + 16) && in.Next() == "}";
}

// A mesh's material list: each face's material by index, then the
// materials, each a "{ name }" reference or a Material object. Any other word
// the importer takes for an object of its own and passes over up to its
// closing brace, a reference behind it included; it then looks each face's
// material up among those it kept, without asking whether there is one.
template <class Tokens>
bool MaterialListFits(Tokens& in) {
  uint64_t declared = 0;
  uint64_t indices = 0;
  uint64_t highest = 0;
  if (!OpenObject(in) || !in.Count(&declared) || !in.Count(&indices)) return false;
  for (uint64_t i = 0; i < indices; ++i) {
    uint64_t index = 0;
    if (!in.Count(&index)) return false;
    highest = std::max(highest, index);
  }
  in.OptionalSeparator();
  uint64_t kept = 0;
  for (std::string token = in.Next(); token != "}"; token = in.Next()) {
    bool fits = true;
    if (token == "{") {
      fits = IsWord(in.Next()) && in.Next() == "}";
      ++kept;
    } else if (token == "Material") {
      fits = SkipObject(in);
      ++kept;
    } else if (token != ";" && token != ",") {
      fits = SkipObject(in);  // also where the file ends
    }
    if (!fits) return false;
  }
  return indices == 0 || highest < kept;
}

// A mesh after its "Mesh" token, up to its closing brace, its parts taken as
// the importer takes them.
template <class Tokens>
bool MeshFits(Tokens& in) {
  MeshShape mesh;
  if (!OpenObject(in) || !in.Count(&mesh.vertices) || !SkipVectors(in, mesh.vertices) ||
      !FacesNameItems(in, mesh.vertices, &mesh.corners)) {
    return false;
  }
  for (std::string part = in.Next(); part != "}"; part = in.Next()) {
    bool fits = true;
    if (part.empty()) return false;  // cut short
    if (part == "MeshNormals") {
      fits = NormalsFit(in, mesh);
    } else if (part == "SkinWeights") {
      fits = WeightsFit(in, mesh);
    } else if (part == "MeshMaterialList") {
      fits = MaterialListFits(in);
    } else {
      fits = SkipObject(in);
    }
    if (!fits) return false;
  }
  return true;
}

// Every "Mesh" object of the file, wherever it stands; templates only
// describe the layout and are passed over.
template <class Tokens>
bool MeshesFit(Tokens& in) {
  std::string previous = "{";
  for (std::string token = in.Next(); !token.empty(); token = in.Next()) {
    if (token == "template") {
      while (!token.empty() && token != "}") token = in.Next();
    } else if (token == "Mesh" && !IsWord(previous)) {
      if (!MeshFits(in)) return false;
      token = "}";
    }
    previous = token;
  }
  return !in.Broken();
}

}  // namespace

bool TextMeshesFit(const std::vector<uint8_t>& bytes) {
  TextTokens fromHeader(bytes, kHeaderSize);
  if (!MeshesFit(fromHeader)) return false;
  // The importer may pass over whatever follows the header on its line, so a
  // mesh there could be read where the walk above took it for a name; the
  // file is walked again from the next line, and must fit both ways.
  const auto lineEnd = std::find_if(bytes.begin() + std::min(kHeaderSize, bytes.size()), bytes.end(),
                                    [](uint8_t c) { return c == '\n' || c == '\r'; });
  if (lineEnd == bytes.end()) return true;
  TextTokens fromNextLine(bytes, static_cast<size_t>(lineEnd - bytes.begin()) + 1);
  return MeshesFit(fromNextLine);
}

bool BinaryMeshesFit(const std::vector<uint8_t>& bytes, size_t floatSize) {
  BinaryTokens in(bytes, floatSize);
  return MeshesFit(in);
}
