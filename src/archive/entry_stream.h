// Streams over the entries of an open archive: read, seek, tell and end test
// like a file. Compressed entries are decoded whole at open; stored entries
// are read on demand from the archive file (each stream with its own file
// handle) or from a resident image, and unscrambled as they are read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/archive_reader.h"

enum EntryPendingKind {
  PENDING_NONE = 0,
  PENDING_DECODE = 1,
  PENDING_UNSCRAMBLE = 2,
};

struct ArchiveEntryStream {
  ArchiveContext* context;
  const uint8_t* entry;   // the file-table record
  ArchiveEntryInfo info;  // its fields
  uint8_t* decoded;       // compressed entries: the whole entry
  uint8_t* packed;        // packed bytes while they are being read
  PlainFile* file;        // file-backed archives: the stream's own handle
  int32_t endFlag;
  uint64_t position;
  int32_t async;
  int32_t pendingKind;
  uint64_t pendingFileOffset;
  uint8_t* pendingBuffer;
  uint64_t pendingLength;
  int32_t broken;  // packed data found bad after an asynchronous read
};

int OpenArchiveEntry(ArchiveEntryStream* stream, ArchiveContext* context, const char* path, int async);
// Bytes read: fewer at the end of the entry or when the archive is short.
uint64_t ReadArchiveEntry(ArchiveEntryStream* stream, void* buffer, uint64_t length);
int SeekArchiveEntry(ArchiveEntryStream* stream, int64_t offset, int origin);
int64_t TellArchiveEntry(ArchiveEntryStream* stream);
int IsArchiveEntryEof(ArchiveEntryStream* stream);
int CloseArchiveEntry(ArchiveEntryStream* stream);
// 0 while an asynchronous read is pending, 1 when none is (finishing any).
int CompleteEntryRead(ArchiveEntryStream* stream);
