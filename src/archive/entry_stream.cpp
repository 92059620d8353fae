/*
 * Opens, reads and seeks single archive entries. Opening checks the file-table fields against the
 * archive size and decodes a compressed entry whole into `decoded`, from a resident image or the
 * stream's own file handle. Stored entries are copied or read on demand and unscrambled with the
 * key at each byte's position in the entry. In asynchronous mode a read leaves a pending
 * unscramble or decode for CompleteEntryRead, which read, seek, tell, end test and close wait on
 * first.
 */
#include "archive/entry_stream.h"

#include <cstring>

#include "archive/block_decoder.h"
#include "platform/kit_memory.h"
#include "platform/plain_file.h"

namespace {

uint64_t EntryFileOffset(const ArchiveEntryStream* stream) {
  return stream->context->header.dataStart + stream->info.dataOffset;
}

uint64_t StoredSize(const ArchiveEntryInfo& info) { return info.packed ? info.packedSize : info.dataSize; }

// Key position of the entry's stored byte at `offsetInEntry`.
uint64_t KeyPositionAt(const ArchiveEntryStream* stream, uint64_t offsetInEntry) {
  int version = stream->context->header.version;
  // The base depends on the version, the entry's file offset and its decoded size, so any slice of
  // the stored bytes is unscrambled by adding its offset in the entry.
  uint64_t base = EntryDataKeyPosition(version, EntryFileOffset(stream), stream->info.dataSize);
  return base + offsetInEntry;
}

// The stored bytes must lie inside the archive, and a packed block must
// claim the sizes the file table gives it.
bool EntryBytesFit(const ArchiveEntryStream* stream) {
  const ArchiveContext* context = stream->context;
  if (!SpanFits(context->header.dataStart, stream->info.dataOffset, context->archiveSize)) return false;
  if (!SpanFits(EntryFileOffset(stream), StoredSize(stream->info), context->archiveSize)) return false;
  if (!stream->info.packed) return true;
  uint64_t packedSize = stream->info.packedSize;
  // The size_t limit lets the sizes below be cast without loss. The decoded size is capped by what
  // the body could produce: e.g. packed size 12 leaves a 3-byte body and at most 16390 bytes, so a
  // larger claim is refused before anything is allocated.
  return packedSize >= PACKED_BLOCK_HEADER_SIZE && packedSize <= SIZE_MAX &&
         stream->info.dataSize <= MaxDecodedSizeForBody(packedSize - PACKED_BLOCK_HEADER_SIZE);
}

bool DecodeInto(ArchiveEntryStream* stream, const uint8_t* block) {
  size_t blockSize = static_cast<size_t>(stream->info.packedSize);
  // The block's own header must agree with the file table, and the decode must then fill exactly
  // dataSize bytes.
  if (static_cast<uint64_t>(PackedBlockDecodedSize(block, blockSize)) != stream->info.dataSize ||
      static_cast<uint64_t>(PackedBlockPackedSize(block, blockSize)) != stream->info.packedSize) {
    return false;
  }
  return DecodePackedBlock(block, blockSize, stream->decoded, static_cast<size_t>(stream->info.dataSize)) ==
         static_cast<int64_t>(stream->info.dataSize);
}

bool ReadPackedFromFile(ArchiveEntryStream* stream) {
  stream->packed = static_cast<uint8_t*>(KitAlloc(static_cast<size_t>(stream->info.packedSize)));
  if (!stream->packed) return false;
  if (SeekPlainFile(stream->file, static_cast<int64_t>(EntryFileOffset(stream)), SEEK_ORIGIN_START) != 0) return false;
  if (stream->async) {
    // The read itself finishes at once; unscrambling and decoding wait for
    // the completion, as they would behind a truly asynchronous read.
    uint64_t got = ReadPlainFile(stream->file, stream->packed, static_cast<size_t>(stream->info.packedSize));
    if (got != stream->info.packedSize) return false;
    stream->pendingKind = PENDING_DECODE;
    stream->pendingFileOffset = EntryFileOffset(stream);
    return true;
  }
  uint64_t got = ReadArchiveBytes(stream->file, stream->packed, stream->info.packedSize, stream->context->key,
                                  KeyPositionAt(stream, 0));
  // `packed` is freed whether or not decoding worked; on failure OpenArchiveEntry releases
  // `decoded` and the handle.
  bool ok = got == stream->info.packedSize && DecodeInto(stream, stream->packed);
  KitFree(stream->packed);
  stream->packed = nullptr;
  return ok;
}

bool PreparePackedEntry(ArchiveEntryStream* stream) {
  ArchiveContext* context = stream->context;
  stream->decoded = static_cast<uint8_t*>(KitAlloc(static_cast<size_t>(stream->info.dataSize)));
  if (!stream->decoded) return false;
  const uint8_t* stored = context->image ? context->image + EntryFileOffset(stream) : nullptr;
  // Without headCopied the image is decoded where it lies, with no unscrambling; with it the image
  // bytes are scrambled, so a copy is unscrambled and decoded, leaving the image untouched.
  if (context->resident && !context->headCopied) return DecodeInto(stream, stored);
  if (context->resident) {
    stream->packed = static_cast<uint8_t*>(KitAlloc(static_cast<size_t>(stream->info.packedSize)));
    if (!stream->packed) return false;
    std::memcpy(stream->packed, stored, static_cast<size_t>(stream->info.packedSize));
    XorArchiveBytes(stream->packed, stream->info.packedSize, KeyPositionAt(stream, 0), context->key);
    bool ok = DecodeInto(stream, stream->packed);
    KitFree(stream->packed);
    stream->packed = nullptr;
    return ok;
  }
  return ReadPackedFromFile(stream);
}

void ReleaseStream(ArchiveEntryStream* stream) {
  KitFree(stream->decoded);
  KitFree(stream->packed);
  if (stream->file) ClosePlainFile(stream->file);
  std::memset(stream, 0, sizeof(*stream));
}

void WaitForPendingRead(ArchiveEntryStream* stream) {
  while (!CompleteEntryRead(stream)) SleepOneMillisecond();
}

uint64_t ReadStoredFromFile(ArchiveEntryStream* stream, uint8_t* out, uint64_t length) {
  uint64_t fileOffset = EntryFileOffset(stream) + stream->position;
  // Seeks only when the handle is not already at the wanted byte, so sequential reads skip the
  // seek.
  if (static_cast<uint64_t>(TellPlainFile(stream->file)) != fileOffset &&
      SeekPlainFile(stream->file, static_cast<int64_t>(fileOffset), SEEK_ORIGIN_START) != 0) {
    return 0;
  }
  if (stream->async) {
    // The caller's buffer holds scrambled bytes until CompleteEntryRead runs, which the next call
    // on the stream forces.
    uint64_t got = ReadPlainFile(stream->file, out, static_cast<size_t>(length));
    stream->pendingKind = PENDING_UNSCRAMBLE;
    stream->pendingFileOffset = fileOffset;
    stream->pendingBuffer = out;
    stream->pendingLength = got;
    return got;
  }
  return ReadArchiveBytes(stream->file, out, length, stream->context->key, KeyPositionAt(stream, stream->position));
}

}  // namespace

int OpenArchiveEntry(ArchiveEntryStream* stream, ArchiveContext* context, const char* path, int async) {
  std::memset(stream, 0, sizeof(*stream));
  stream->context = context;
  stream->async = async;
  // Each file-backed stream opens its own handle, so streams keep separate file positions.
  if (!context->resident) {
    stream->file = OpenPlainFile(context->path, 0, 1, async);
    if (!stream->file) return -1;
  }
  stream->entry = FindArchiveEntry(path, context);
  if (stream->entry) ReadArchiveEntryInfo(context, stream->entry, &stream->info);
  // The SIZE_MAX check lets dataSize serve as a size_t for allocation and copies; any failure
  // releases everything and leaves the stream zeroed.
  bool ok = stream->entry && EntryBytesFit(stream) && stream->info.dataSize <= SIZE_MAX;
  if (ok && stream->info.packed) ok = PreparePackedEntry(stream);
  if (!ok) {
    ReleaseStream(stream);
    return -1;
  }
  return 0;
}

int CompleteEntryRead(ArchiveEntryStream* stream) {
  // Synchronous streams never leave work pending; 0 means the file still has the read in flight.
  if (stream->pendingKind == PENDING_NONE || !stream->async) return 1;
  if (!IsPlainFileReady(stream->file)) return 0;
  const uint8_t* key = stream->context->key;
  if (stream->pendingKind == PENDING_DECODE) {
    XorArchiveBytes(stream->packed, stream->info.packedSize, KeyPositionAt(stream, 0), key);
    if (!DecodeInto(stream, stream->packed)) stream->broken = 1;
    KitFree(stream->packed);
    stream->packed = nullptr;
  } else {
    // E.g. an entry at file offset 1000 read from 1100 gives offset 100, so the key resumes at
    // base + 100.
    uint64_t offsetInEntry = stream->pendingFileOffset - EntryFileOffset(stream);
    XorArchiveBytes(stream->pendingBuffer, stream->pendingLength, KeyPositionAt(stream, offsetInEntry), key);
  }
  stream->pendingKind = PENDING_NONE;
  stream->pendingBuffer = nullptr;
  return 1;
}

uint64_t ReadArchiveEntry(ArchiveEntryStream* stream, void* buffer, uint64_t length) {
  WaitForPendingRead(stream);
  // Once the end flag is set, reads return 0 until a seek clears it. E.g. dataSize 10 at position
  // 8: a 5-byte read gives 2 bytes with the flag clear; the next read sets it and returns 0.
  if (stream->endFlag) return 0;
  if (stream->position >= stream->info.dataSize || stream->broken) {
    stream->endFlag = -1;
    return 0;
  }
  uint64_t left = stream->info.dataSize - stream->position;
  if (length > left) length = left;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  ArchiveContext* context = stream->context;
  uint64_t got = length;
  if (stream->decoded) {
    std::memcpy(out, stream->decoded + stream->position, static_cast<size_t>(length));
  } else if (context->resident) {
    std::memcpy(out, context->image + EntryFileOffset(stream) + stream->position, static_cast<size_t>(length));
    // With headCopied the image holds scrambled bytes, so the copy is unscrambled at its position
    // in the entry.
    if (context->headCopied) XorArchiveBytes(out, length, KeyPositionAt(stream, stream->position), context->key);
  } else {
    got = ReadStoredFromFile(stream, out, length);
  }
  stream->position += got;
  // A short read from a damaged archive ends the entry there.
  stream->endFlag = got < length ? -1 : 0;
  return got;
}

int SeekArchiveEntry(ArchiveEntryStream* stream, int64_t offset, int origin) {
  WaitForPendingRead(stream);
  int64_t size = static_cast<int64_t>(stream->info.dataSize);
  // Any origin other than current or end counts from the start.
  int64_t base = origin == SEEK_ORIGIN_CURRENT ? static_cast<int64_t>(stream->position)
                 : origin == SEEK_ORIGIN_END   ? size
                                               : 0;
  int64_t target = offset;
  // Only a positive offset can overflow the sum; such a target goes to the end. The result is
  // clamped: e.g. size 100, offset 50 from position 80 gives 100.
  if (offset > 0 && base > INT64_MAX - offset) {
    target = size;
  } else {
    target = base + offset;
  }
  if (target < 0) target = 0;
  if (target > size) target = size;
  stream->position = static_cast<uint64_t>(target);
  // Seeking always succeeds and clears the end flag, so reads resume.
  stream->endFlag = 0;
  return 0;
}

int64_t TellArchiveEntry(ArchiveEntryStream* stream) {
  WaitForPendingRead(stream);
  return static_cast<int64_t>(stream->position);
}

int IsArchiveEntryEof(ArchiveEntryStream* stream) {
  WaitForPendingRead(stream);
  return stream->endFlag ? -1 : 0;
}

int CloseArchiveEntry(ArchiveEntryStream* stream) {
  // Waits first so a pending unscramble into the caller's buffer or a pending decode finishes
  // before the stream is released.
  WaitForPendingRead(stream);
  ReleaseStream(stream);
  return 0;
}
