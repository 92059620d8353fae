// archive_pack [--version N] [--plain|--compress] [--key KEY] <folder> <out.dat>
//
// Packs a folder into an asset archive the game reads: the folder's files
// and sub-folders become the archive's entries and directories, names in code
// page 932. Defaults: version 6, entries compressed where that makes them
// smaller, no key string. Exits 1 on any failure, leaving no output file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: archive_pack [--version N] [--plain|--compress] [--key KEY] <folder> <out.dat>\n");
  return 2;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Written beside the target and renamed over it, so a failed run never
  // leaves a half-written archive under the real name.
  std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PackOptions options;
  options.compression = PACK_COMPRESS;
  const char* key = nullptr;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--version" && i + 1 < argc) {
      char* end = nullptr;
      long version = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || version < 0 || version > 6) {
        std::fprintf(stderr, "archive_pack: version must be 0 to 6\n");
        return 2;
      }
      options.version = static_cast<int>(version);
    } else if (arg == "--plain") {
      options.compression = PACK_PLAIN;
    } else if (arg == "--compress") {
      options.compression = PACK_COMPRESS;
    } else if (arg == "--key" && i + 1 < argc) {
      key = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Usage();
  MakeArchiveKey(key, options.key);

  PackNode root;
  std::vector<uint8_t> archive;
  std::string error;
  if (!LoadPackTree(positional[0], &root, &error) || !BuildArchive(root, options, &archive, &error)) {
    std::fprintf(stderr, "archive_pack: %s\n", error.c_str());
    return 1;
  }
  if (!WriteWholeFile(positional[1], archive)) {
    std::fprintf(stderr, "archive_pack: cannot write %s\n", positional[1].c_str());
    return 1;
  }
  return 0;
}
