/*
 * Builds an archive image in memory from a folder tree. LoadPackTree reads the folder recursively
 * into PackNode values that hold each file's bytes. BuildArchive checks the version and runs
 * ArchiveLayout, whose Lay must come before Write because Write reads the offsets Lay sets. Lay
 * queues directories breadth-first and gives each one a contiguous run of file-table entries
 * sorted by upper-cased name, appending their name records; PackData then stores and scrambles
 * each file's bytes. Write emits the scrambled header, the data area, and a scrambled head block
 * made of the name table, the file table and the directory table.
 */
#include "archive/archive_writer.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "archive/archive_format.h"
#include "archive/block_encoder.h"
#include "platform/code_page.h"
#include "platform/text_codec.h"

namespace {

namespace fs = std::filesystem;

// Moves the time onto the system clock by the gap between the two clocks' present instants, counts
// 100-nanosecond units on the system clock, and adds the offset that kFrom1601To1970 names. A
// system-clock time of 0 becomes 116444736000000000; any negative result clamps to 0.
uint64_t ToFileTime(fs::file_time_type time) {
  auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      time - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  int64_t unix100ns = std::chrono::duration_cast<std::chrono::nanoseconds>(system.time_since_epoch()).count() / 100;
  const int64_t kFrom1601To1970 = 116444736000000000LL;
  int64_t value = unix100ns + kFrom1601To1970;
  return value < 0 ? 0 : static_cast<uint64_t>(value);
}

// A directory loads every child recursively and stops at the first one that fails. A file reads
// all its bytes into data. The creation time is set to the last write time, because no creation
// time is read.
bool LoadNode(const fs::path& path, PackNode* node, std::string* error) {
  std::error_code ec;
  node->lastWriteTime = ToFileTime(fs::last_write_time(path, ec));
  node->creationTime = node->lastWriteTime;
  if (fs::is_directory(path, ec)) {
    node->isDirectory = true;
    for (const fs::directory_entry& item : fs::directory_iterator(path, ec)) {
      PackNode child;
      child.name = Utf8ToWide(item.path().filename().string());
      if (!LoadNode(item.path(), &child, error)) return false;
      node->children.push_back(std::move(child));
    }
    if (ec) *error = "cannot list " + path.string();
    return !ec;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path.string();
    return false;
  }
  node->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) *error = "cannot read " + path.string();
  return !in.bad();
}

// One entry of the file table while the archive is laid out.
struct LaidEntry {
  const PackNode* node = nullptr;
  std::string name;  // in the archive's code page, as written
  uint64_t nameOffset = 0;
  uint64_t dataOffset = 0;      // a directory: its record offset
  std::vector<uint8_t> packed;  // the block while it is being stored
  uint64_t packedSize = 0;
  bool isPacked = false;
};

// selfEntryOffset is the byte offset of the directory's own entry in the file table, and
// parentOffset is the parent's record offset in the directory table; both are all ones for the
// root. firstEntryOffset and entryCount give the run of its children in the file table.
struct LaidDirectory {
  const PackNode* node;
  uint64_t selfEntryOffset;
  uint64_t parentOffset;
  uint64_t firstEntryOffset = 0;
  uint64_t entryCount = 0;
};

// The search form of a name as the reader builds it with the archive's
// character set: a to z upper-cased, two-byte characters left whole.
std::string UpperName(const std::string& name, int charset) {
  // This must yield the same bytes as the reader's upper-casing, because both the stored search
  // form and the duplicate check rest on it.
  std::string upper = name;
  for (size_t i = 0; i < upper.size(); ++i) {
    if (IsLeadByte(static_cast<uint8_t>(upper[i]), charset) && i + 1 < upper.size()) {
      ++i;
    } else {
      upper[i] = ToUpperA(upper[i]);
    }
  }
  return upper;
}

// The record is the unit count, the parity, the upper-cased name zero-padded to whole four-byte
// units, then the written name with a NUL, padded to a multiple of four. Because units is size / 4
// + 1, at least one zero always follows the upper-cased name. For example, "ab.txt" gives units 2,
// parity 433 and 4 + 8 + 7 bytes, padded to 20.
void AppendNameRecord(const std::string& name, int charset, std::vector<uint8_t>* table) {
  std::string upper = UpperName(name, charset);
  size_t units = upper.size() / 4 + 1;
  uint16_t parity = 0;
  for (char c : upper) parity = static_cast<uint16_t>(parity + static_cast<uint8_t>(c));
  size_t start = table->size();
  table->resize(start + 4 + units * 4, 0);
  StoreU16(table->data() + start, static_cast<uint16_t>(units));
  StoreU16(table->data() + start + 2, parity);
  std::memcpy(table->data() + start + 4, upper.data(), upper.size());
  table->insert(table->end(), name.begin(), name.end());
  table->push_back(0);
  while (table->size() % 4 != 0) table->push_back(0);
}

class ArchiveLayout {
 public:
  explicit ArchiveLayout(const PackOptions& options) : options_(options), version_(options.version) {
    // Names are written in the code page and character set the reader will
    // take from the header: the options' code page from version 4 on, the
    // current one before.
    ArchiveHeader format{};
    format.version = static_cast<uint16_t>(version_);
    format.codePage = HeaderCodePage();
    nameCodePage_ = ArchiveNameCodePage(format);
    charset_ = ArchiveCharsetOf(format);
  }

  // An index loop is used because LayDirectory appends subdirectories to directories_ while it is
  // walked, which would invalidate iterators; this also lays directories breadth-first. The root's
  // empty name record sits at name-table offset 0.
  bool Lay(const PackNode& root, std::string* error) {
    AppendNameRecord("", charset_, &nameTable_);  // the root's own (empty) name
    directories_.push_back({&root, ArchiveAllOnes(version_), ArchiveAllOnes(version_)});
    for (size_t d = 0; d < directories_.size(); ++d) {
      if (!LayDirectory(d, error)) return false;
    }
    return PackData(error);
  }

  // The head block's offsets are relative to its own start. The block follows the data area, so
  // headOffset is dataStart plus the data size.
  bool Write(std::vector<uint8_t>* out, std::string* error) {
    const size_t entrySize = ArchiveFileEntrySize(version_);
    const size_t directorySize = ArchiveDirectorySize(version_);
    std::vector<uint8_t> head = nameTable_;
    const uint64_t fileTableOffset = head.size();
    head.resize(head.size() + entries_.size() * entrySize + directories_.size() * directorySize, 0);
    const uint64_t directoryTableOffset = fileTableOffset + entries_.size() * entrySize;
    for (size_t i = 0; i < entries_.size(); ++i) {
      WriteArchiveFileEntry(EntryInfo(entries_[i]), version_, head.data() + fileTableOffset + i * entrySize);
    }
    for (size_t d = 0; d < directories_.size(); ++d) {
      const LaidDirectory& dir = directories_[d];
      ArchiveDirectoryInfo info{dir.selfEntryOffset, dir.parentOffset, dir.entryCount, dir.firstEntryOffset};
      WriteArchiveDirectory(info, version_, head.data() + directoryTableOffset + d * directorySize);
    }
    ArchiveHeader header{};
    header.magic = ARCHIVE_MAGIC;
    header.version = static_cast<uint16_t>(version_);
    header.headSize = static_cast<uint32_t>(head.size());
    header.dataStart = ArchiveHeaderSize(version_);
    header.headOffset = header.dataStart + data_.size();
    header.fileTableOffset = fileTableOffset;
    header.directoryTableOffset = directoryTableOffset;
    header.codePage = HeaderCodePage();
    // Versions up to 5 keep offsets in 32 bits, so the head block's end must not pass 0xFFFFFFFF.
    const uint64_t limit = version_ <= 5 ? 0xFFFFFFFFull : ~0ull;
    if (head.size() > 0xFFFFFFFFull || header.headOffset + head.size() > limit) {
      *error = "the archive is too large for this version";
      return false;
    }
    out->assign(header.dataStart, 0);
    WriteArchiveHeader(header, out->data());
    // The whole header area is scrambled from key position 0, and the head block from its own key
    // position.
    XorArchiveBytes(out->data(), header.dataStart, 0, options_.key);
    out->insert(out->end(), data_.begin(), data_.end());
    XorArchiveBytes(head.data(), head.size(), HeadBlockKeyPosition(version_, header.headOffset), options_.key);
    out->insert(out->end(), head.begin(), head.end());
    return true;
  }

 private:
  uint64_t HeaderCodePage() const { return version_ >= 4 ? options_.codePage : 0; }

  // Each child name is converted to the archive's code page, sorted by its upper-cased form
  // compared as unsigned bytes, and appended in one run. A subdirectory takes the next directory
  // record and is queued with its entry's offset and this directory as parent. For a root holding
  // "b/" and "A.txt", A.TXT is entry 0 and B is entry 1, and B's record starts one directory size
  // in.
  bool LayDirectory(size_t d, std::string* error) {
    const size_t entrySize = ArchiveFileEntrySize(version_);
    std::vector<LaidEntry> children;
    std::set<std::string> seen;
    for (const PackNode& child : directories_[d].node->children) {
      LaidEntry entry;
      entry.node = &child;
      if (child.name.empty() || !WideToCodePage(child.name, nameCodePage_, &entry.name)) {
        *error = "name cannot be written in the archive's code page";
        return false;
      }
      // Names that are equal once upper-cased are rejected, since the stored search forms could
      // not tell them apart.
      if (!seen.insert(UpperName(entry.name, charset_)).second) {
        *error = "two names differ only in case: " + WideToUtf8(child.name);
        return false;
      }
      children.push_back(std::move(entry));
    }
    std::sort(children.begin(), children.end(), [this](const LaidEntry& a, const LaidEntry& b) {
      return UpperName(a.name, charset_) < UpperName(b.name, charset_);
    });
    directories_[d].firstEntryOffset = entries_.size() * entrySize;
    directories_[d].entryCount = children.size();
    for (LaidEntry& entry : children) {
      entry.nameOffset = nameTable_.size();
      AppendNameRecord(entry.name, charset_, &nameTable_);
      if (entry.node->isDirectory) {
        entry.dataOffset = directories_.size() * ArchiveDirectorySize(version_);
        directories_.push_back({entry.node, entries_.size() * entrySize, d * ArchiveDirectorySize(version_)});
      }
      entries_.push_back(std::move(entry));
    }
    return true;
  }

  // Versions up to 5 reject files over 32 bits. Packing is tried only when the version stores a
  // packed size, compression is not PACK_PLAIN and the file is not empty. The block is kept under
  // PACK_COMPRESS_ALWAYS or when it is smaller: 100 bytes that pack to 120 are otherwise stored
  // plain, as is any file whose encoding fails.
  bool PackData(std::string* error) {
    for (LaidEntry& entry : entries_) {
      if (entry.node->isDirectory) continue;
      const std::vector<uint8_t>& data = entry.node->data;
      if (version_ <= 5 && data.size() > 0xFFFFFFFFull) {
        *error = "an entry is too large for this version";
        return false;
      }
      bool tryPacking = ArchiveVersionHasPackedSize(version_) && options_.compression != PACK_PLAIN && !data.empty();
      if (tryPacking && EncodePackedBlock(data.data(), data.size(), &entry.packed)) {
        entry.isPacked = options_.compression == PACK_COMPRESS_ALWAYS || entry.packed.size() < data.size();
      }
      const std::vector<uint8_t>& stored = entry.isPacked ? entry.packed : data;
      entry.packedSize = entry.isPacked ? entry.packed.size() : 0;
      entry.dataOffset = data_.size();
      uint64_t fileOffset = ArchiveHeaderSize(version_) + entry.dataOffset;
      size_t start = data_.size();
      data_.insert(data_.end(), stored.begin(), stored.end());
      // The key position comes from the absolute file offset and the unpacked size, the same
      // values the reader derives from dataStart, dataOffset and dataSize.
      XorArchiveBytes(data_.data() + start, stored.size(), EntryDataKeyPosition(version_, fileOffset, data.size()),
                      options_.key);
      entry.packed.clear();
      entry.packed.shrink_to_fit();
    }
    return true;
  }

  ArchiveEntryInfo EntryInfo(const LaidEntry& entry) const {
    ArchiveEntryInfo info{};
    info.nameOffset = entry.nameOffset;
    info.attributes = entry.node->isDirectory ? ARCHIVE_ATTRIBUTE_DIRECTORY : 0x20;  // 0x20: an ordinary file
    info.creationTime = entry.node->creationTime;
    info.lastWriteTime = entry.node->lastWriteTime;
    info.dataOffset = entry.dataOffset;
    info.dataSize = entry.node->isDirectory ? 0 : entry.node->data.size();
    info.packed = entry.isPacked;
    info.packedSize = entry.packedSize;
    return info;
  }

  // This is a reference, so the layout must not outlive the options; BuildArchive keeps both in
  // one scope.
  const PackOptions& options_;
  const int version_;
  uint32_t nameCodePage_ = 0;
  int charset_ = CHARSET_DEFAULT;
  std::vector<uint8_t> nameTable_;
  std::vector<LaidEntry> entries_;
  std::vector<LaidDirectory> directories_;
  std::vector<uint8_t> data_;
};

}  // namespace

bool LoadPackTree(const std::string& folder, PackNode* root, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    *error = "not a folder: " + folder;
    return false;
  }
  *root = PackNode();
  if (!LoadNode(folder, root, error)) return false;
  root->name.clear();
  return true;
}

// out is assigned only when Lay succeeds and Write passes its size checks.
bool BuildArchive(const PackNode& root, const PackOptions& options, std::vector<uint8_t>* out, std::string* error) {
  if (options.version < 0 || options.version > ARCHIVE_MAX_VERSION) {
    *error = "unknown archive version";
    return false;
  }
  ArchiveLayout layout(options);
  return layout.Lay(root, error) && layout.Write(out, error);
}
