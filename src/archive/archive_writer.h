// Writes archives of every version from a tree of folders and files: the
// packer's engine, kept beside the reader so both share the format, the key
// and the block codec.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_key.h"

struct PackNode {
  std::wstring name;  // as written; upper-cased only in the name records
  bool isDirectory = false;
  std::vector<uint8_t> data;
  uint64_t creationTime = 0;   // FILETIME
  uint64_t lastWriteTime = 0;  // FILETIME
  std::vector<PackNode> children;
};

enum PackCompression {
  PACK_PLAIN = 0,
  PACK_COMPRESS = 1,         // entries compressed where that makes them smaller
  PACK_COMPRESS_ALWAYS = 2,  // every non-empty entry compressed
};

struct PackOptions {
  int version = 6;
  PackCompression compression = PACK_PLAIN;
  uint8_t key[ARCHIVE_KEY_SIZE] = {};
  // Code page of the names; stored in the header from version 4 on. Readers
  // take code page 932 for the earlier versions too.
  uint32_t codePage = 932;
};

// Reads a folder of the file system into a tree (the root's name is empty).
// False with a message when it cannot be read.
bool LoadPackTree(const std::string& folder, PackNode* root, std::string* error);

// Builds the archive bytes. Versions 0 and 1 always store entries plain.
// False with a message for a name the code page cannot write, two names in
// one folder that differ only in case, or sizes the version cannot hold.
bool BuildArchive(const PackNode& root, const PackOptions& options, std::vector<uint8_t>* out, std::string* error);
