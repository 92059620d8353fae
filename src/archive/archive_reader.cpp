// Opening and closing archives: header, key, head block, and the resident
// image modes.
#include "archive/archive_reader.h"

#include <cstring>

#include "platform/kit_memory.h"
#include "platform/plain_file.h"

namespace {

// Copies at most ARCHIVE_PATH_CAPACITY - 1 characters and always terminates; a null path stores an
// empty one.
void StorePath(ArchiveContext* context, const wchar_t* path) {
  size_t i = 0;
  if (path) {
    for (; path[i] && i < ARCHIVE_PATH_CAPACITY - 1; ++i) context->path[i] = path[i];
  }
  context->path[i] = L'\0';
}

// Any held file, image, head block or pending load makes the context busy; the open functions
// refuse it with -1.
bool ContextInUse(const ArchiveContext* context) {
  return context->file || context->image || context->headBlock || context->wholeLoadPending;
}

// Unscrambles the header from the archive's first bytes (a copy), trying the
// context's key and then the fallback key, which then stays the key.
bool UnscrambleHeader(const uint8_t* raw, uint64_t available, ArchiveContext* context) {
  // The magic is checked after unscrambling only the first 4 bytes. When the context's key fails,
  // the fallback key is written into the context, so every later read uses it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (available < 4) return false;
    // The zeroed copy lets a short file reach the size checks below without reading past what was
    // supplied.
    uint8_t bytes[ARCHIVE_HEADER_CAPACITY] = {};
    size_t copy = available < ARCHIVE_HEADER_CAPACITY ? static_cast<size_t>(available) : ARCHIVE_HEADER_CAPACITY;
    std::memcpy(bytes, raw, copy);
    XorArchiveBytes(bytes, 4, 0, context->key);
    if (LoadU16(bytes) == ARCHIVE_MAGIC) {
      int version = LoadU16(bytes + 2);
      if (version > ARCHIVE_MAX_VERSION) return false;
      size_t headerSize = ArchiveHeaderSize(version);
      // A version 6 header needs 48 bytes; fewer available bytes fail.
      if (available < headerSize) return false;
      // The rest of the header continues the key cycle at position 4, as it lies at file offset 4.
      XorArchiveBytes(bytes + 4, headerSize - 4, 4, context->key);
      std::memcpy(context->headerBytes, bytes, headerSize);
      ParseArchiveHeader(bytes, &context->header);
      if (version >= 6) {
        // Offsets inside the head block use their low 32 bits.
        context->header.fileTableOffset &= 0xFFFFFFFFull;
        context->header.directoryTableOffset &= 0xFFFFFFFFull;
      }
      context->layout32 = version <= 5 ? 1 : 0;
      context->charset = ArchiveCharsetOf(context->header);
      return true;
    }
    if (attempt == 0) MakeFallbackArchiveKey(context->key);
  }
  return false;
}

// The head block must lie inside the archive and hold the root record.
bool HeadBlockFits(const ArchiveContext* context) {
  // The root record sits at directory table offset 0, so the directory table start plus one record
  // must fit the head block.
  const ArchiveHeader& h = context->header;
  int version = h.version;
  return h.headSize > 0 && SpanFits(h.headOffset, h.headSize, context->archiveSize) &&
         h.dataStart <= context->archiveSize && h.fileTableOffset <= h.headSize &&
         SpanFits(h.directoryTableOffset, ArchiveDirectorySize(version), h.headSize);
}

// The name table starts the head block, and name offsets count from there. Reading the root record
// checks that the tables are usable before the open succeeds.
bool SetArchiveTables(ArchiveContext* context, uint8_t* headBlock) {
  context->headBlock = headBlock;
  context->nameTable = headBlock;
  context->fileTable = headBlock + context->header.fileTableOffset;
  context->directoryTable = headBlock + context->header.directoryTableOffset;
  context->currentDirectory = ArchiveRootDirectory();
  ArchiveDirectoryInfo root;
  return ReadArchiveDirectory(context, ArchiveRootDirectory(), &root);
}

// Unscrambles (or scrambles back) a resident image in place: versions 0 to
// 4 whole by file offset; 5 and 6 the head block from 0, then the entries.
// Scrambling back runs the steps in reverse order, as the entry walk needs
// the head block readable.
bool XorImageInPlace(ArchiveContext* context, bool unscramble) {
  const ArchiveHeader& h = context->header;
  if (h.version <= 4) {
    XorArchiveBytes(context->image, context->archiveSize, 0, context->key);
    return true;
  }
  uint8_t* head = context->image + h.headOffset;
  auto scrambleEntries = [&]() {
    return h.version == 5 ? ScrambleEntries32(context, ArchiveRootDirectory())
                          : ScrambleEntries64(context, ArchiveRootDirectory());
  };
  // Scrambling back walks the entries first, while the head block is still readable, then
  // scrambles the head block.
  if (!unscramble && scrambleEntries() != 0) return false;
  XorArchiveBytes(head, h.headSize, 0, context->key);
  // On a failed unscramble the head block is scrambled again before returning.
  if (unscramble && (!SetArchiveTables(context, head) || scrambleEntries() != 0)) {
    XorArchiveBytes(head, h.headSize, 0, context->key);
    return false;
  }
  return true;
}

void FreeHeadBlockCopy(ArchiveContext* context) {
  KitFree(context->headBlock);
  // Cleared so that a later close path does not release the same block twice.
  context->headBlock = nullptr;
}

void WaitForWholeLoad(ArchiveContext* context) {
  while (!FinishWholeArchiveLoad(context)) YieldThread();
}

}  // namespace

void ClearArchiveContext(ArchiveContext* context) { std::memset(context, 0, sizeof(*context)); }

uint64_t ArchiveRootDirectory() { return 0; }

// Waits for the file to be ready. A key position of all ones means the current file position. Only
// the bytes actually read are unscrambled, and their count is returned.
uint64_t ReadArchiveBytes(PlainFile* file, void* buffer, uint64_t length, const uint8_t* key, uint64_t keyPosition) {
  while (!IsPlainFileReady(file)) SleepOneMillisecond();
  if (keyPosition == ~0ull) keyPosition = static_cast<uint64_t>(TellPlainFile(file));
  uint64_t done = ReadPlainFile(file, buffer, static_cast<size_t>(length));
  XorArchiveBytes(buffer, done, keyPosition, key);
  return done;
}

int OpenArchiveFile(ArchiveContext* context, const wchar_t* path, const char* keyString) {
  if (ContextInUse(context)) return -1;
  std::memset(context->headerBytes, 0, sizeof(context->headerBytes));
  PlainFile* file = path ? OpenPlainFile(path, 0, 1, 0) : nullptr;
  if (!file) return -1;
  StorePath(context, path);
  MakeArchiveKey(keyString, context->key);
  // A negative reported size becomes 0, which makes HeadBlockFits reject the archive.
  context->archiveSize = static_cast<uint64_t>(GetPlainFileSize(file) < 0 ? 0 : GetPlainFileSize(file));

  uint8_t raw[ARCHIVE_HEADER_CAPACITY];
  // A short read passes only the bytes obtained, so tiny files fail in UnscrambleHeader.
  uint64_t got = ReadPlainFile(file, raw, sizeof(raw));
  uint8_t* head = nullptr;
  bool ok = UnscrambleHeader(raw, got, context) && HeadBlockFits(context);
  if (ok) {
    const ArchiveHeader& h = context->header;
    head = static_cast<uint8_t*>(KitAlloc(h.headSize));
    // The head block is read at headOffset and unscrambled from the key position its version uses.
    ok = head && SeekPlainFile(file, static_cast<int64_t>(h.headOffset), SEEK_ORIGIN_START) == 0 &&
         ReadArchiveBytes(file, head, h.headSize, context->key, HeadBlockKeyPosition(h.version, h.headOffset)) ==
             h.headSize &&
         SetArchiveTables(context, head);
  }
  // Any failed step closes the file, releases the head block buffer and clears the context before
  // returning -1.
  if (!ok) {
    ClosePlainFile(file);
    KitFree(head);
    ClearArchiveContext(context);
    return -1;
  }
  context->file = file;
  return 0;
}

// Three modes: copyImage unscrambles a private copy in place; copyHeadOnly copies and unscrambles
// only the head block, leaving the image scrambled; otherwise the caller's image is unscrambled in
// place and scrambled back on close. copyImage overrides copyHeadOnly.
int OpenArchiveFromMemory(ArchiveContext* context, void* image, uint64_t size, int copyImage, int copyHeadOnly,
                          const char* keyString, const wchar_t* path) {
  if (ContextInUse(context) || !image) return -1;
  if (copyImage) copyHeadOnly = 0;
  MakeArchiveKey(keyString, context->key);
  StorePath(context, path);
  uint8_t* work = static_cast<uint8_t*>(image);
  if (copyImage) {
    work = static_cast<uint8_t*>(KitAlloc(static_cast<size_t>(size)));
    if (!work) {
      ClearArchiveContext(context);
      return -1;
    }
    std::memcpy(work, image, static_cast<size_t>(size));
    context->callerImagePointer = static_cast<uint8_t*>(image);
    context->imageCopied = 1;
  }
  context->image = work;
  context->archiveSize = size;
  context->imageSize = size;
  bool ok = UnscrambleHeader(work, size, context) && HeadBlockFits(context);
  if (ok && copyHeadOnly) {
    const ArchiveHeader& h = context->header;
    uint8_t* head = static_cast<uint8_t*>(KitAlloc(h.headSize));
    ok = head != nullptr;
    if (ok) {
      std::memcpy(head, work + h.headOffset, h.headSize);
      // The image stays scrambled in this mode; the headCopied flag marks that entry data must be
      // unscrambled as it is read.
      XorArchiveBytes(head, h.headSize, HeadBlockKeyPosition(h.version, h.headOffset), context->key);
      context->headCopied = 1;
      ok = SetArchiveTables(context, head);
      if (!ok) FreeHeadBlockCopy(context);
    }
  } else if (ok) {
    ok = XorImageInPlace(context, true);
    // For versions 0 to 4 XorImageInPlace only unscrambles, so the tables are set here; on failure
    // the image is scrambled back.
    if (ok && context->header.version <= 4) {
      ok = SetArchiveTables(context, work + context->header.headOffset);
      if (!ok) XorImageInPlace(context, false);
    }
    // Only the caller's own buffer is marked, so CloseArchive scrambles it back; a private copy is
    // freed instead.
    context->unscrambledInPlace = ok && !copyImage;
  }
  if (!ok) {
    if (copyImage) KitFree(work);
    ClearArchiveContext(context);
    return -1;
  }
  context->resident = 1;
  context->callerImage = 1;
  return 0;
}

// Opens the file with a head block copy, reads the whole archive into an image, and moves the file
// handle to wholeLoadFile. The load stays pending until FinishWholeArchiveLoad completes it; with
// async 0 this call waits for that.
int OpenArchiveWhole(ArchiveContext* context, const wchar_t* path, const char* keyString, int async) {
  if (OpenArchiveFile(context, path, keyString) != 0) return -1;
  uint8_t* image = static_cast<uint8_t*>(KitAlloc(static_cast<size_t>(context->archiveSize)));
  if (!image || SeekPlainFile(context->file, 0, SEEK_ORIGIN_START) != 0 ||
      ReadPlainFile(context->file, image, static_cast<size_t>(context->archiveSize)) != context->archiveSize) {
    KitFree(image);
    CloseArchive(context);
    return -1;
  }
  context->image = image;
  context->imageSize = context->archiveSize;
  context->wholeLoadFile = context->file;
  context->file = nullptr;
  context->resident = 1;
  context->wholeLoaded = 1;
  context->wholeLoadPending = 1;
  if (!async) WaitForWholeLoad(context);
  return 0;
}

// Returns 1 when nothing is pending or the load has been completed, 0 while the file is not ready
// yet. Versions 0 to 4 unscramble the whole image; 5 and 6 unscramble the entries through the head
// block copy made at open.
int FinishWholeArchiveLoad(ArchiveContext* context) {
  if (!context->wholeLoadPending) return 1;
  if (!IsPlainFileReady(context->wholeLoadFile)) return 0;
  ClosePlainFile(context->wholeLoadFile);
  context->wholeLoadFile = nullptr;
  context->wholeLoadPending = 0;
  const ArchiveHeader& h = context->header;
  int result = 0;
  if (h.version <= 4) {
    XorArchiveBytes(context->image, context->archiveSize, 0, context->key);
  } else {
    result = h.version == 5 ? ScrambleEntries32(context, ArchiveRootDirectory())
                            : ScrambleEntries64(context, ArchiveRootDirectory());
  }
  // When the entry walk refuses the tables, the data stays scrambled and is
  // unscrambled as it is read, as for a copied head block.
  if (result != 0) context->headCopied = 1;
  return 1;
}

// Waits for any pending load, then releases by the first mode that matches in this order, and
// always clears the context; it returns 0 in every case.
int CloseArchive(ArchiveContext* context) {
  WaitForWholeLoad(context);
  if (context->file) {
    ClosePlainFile(context->file);
    FreeHeadBlockCopy(context);
  } else if (context->wholeLoaded) {
    FreeHeadBlockCopy(context);
    KitFree(context->image);
  } else if (context->imageCopied) {
    KitFree(context->image);
  } else if (context->headCopied) {
    FreeHeadBlockCopy(context);
  } else if (context->unscrambledInPlace) {
    XorImageInPlace(context, false);
  }
  ClearArchiveContext(context);
  return 0;
}

void CloseAndClearArchive(ArchiveContext* context) {
  CloseArchive(context);
  ClearArchiveContext(context);
}

uint8_t* GetArchiveImage(ArchiveContext* context) {
  // Waiting first ensures a whole-loaded image is unscrambled; null unless the archive is
  // resident.
  WaitForWholeLoad(context);
  return context->resident ? context->image : nullptr;
}
