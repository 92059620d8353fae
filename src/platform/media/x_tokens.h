// The tokens of a .x model file's body, in its text or binary form: names,
// strings, braces and separators for the structure, and numbers read one at
// a time (from words in the text form, from integer and real lists in the
// binary form). Nothing here allocates: a name or string is a view into the
// file's bytes, and every length a file gives is checked against what is
// left of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The longest name, string or number word a model file may hold; a longer
// one (a frame named with a megabyte of letters) refuses the file.
constexpr size_t X_MAX_TOKEN_LENGTH = 1024;

// Why a file is refused, as the player reads it after the file's name.
constexpr char X_CUT_SHORT[] = "cut short";
constexpr char X_LONG_NAME[] = "past the reader's bound on names (1024 bytes)";
constexpr char X_COUNT_PAST_FILE[] = "a count larger than the rest of the file could hold";

enum class XToken {
  End,        // the end of the file
  Error,      // a token cut short, too long or, in the binary form, of no known kind
  Word,       // a name, a keyword or, in the text form, a number
  String,     // a quoted string, without its quotes
  Open,       // {
  Close,      // }
  Separator,  // ; or ,
  Other,      // binary data or marks where a structure token is read (template members, lists)
};

class XTokenReader {
 public:
  // `bytes` is the body after the 16-byte header (unpacked, for the
  // compressed forms); `realSize` is 4 or 8, the size of a binary real.
  XTokenReader(const uint8_t* bytes, size_t size, bool binary, size_t realSize);

  // The next structure token; `text` is set for a Word or a String. Numbers
  // of a binary list not read yet are passed over.
  XToken Next(std::string_view* text = nullptr);

  // A count or an index: digits only, at most 2^32 - 1 (a minus sign or a
  // fraction refuses it). In the text form a separator must follow.
  bool ReadCount(uint32_t* value);
  // A real number; in the text form a separator must follow.
  bool ReadReal(float* value);
  // The text form may put a separator after a vector or a face.
  void SkipOptionalSeparator();

  bool Binary() const { return binary_; }
  size_t Size() const { return size_; }

  // Keeps `why` as the reason the file is refused, unless one is kept
  // already (the first fault found is the one told); false, to return.
  bool Refuse(const char* why);
  // The reason kept; null while none is.
  const char* Refusal() const { return refusal_; }
  // Whether `count` items of `numbersEach` numbers could still be in the
  // file: each number takes at least two bytes of text ("0;") or four of
  // binary, so no count can make the reader set aside more than the file holds.
  bool CountFits(uint64_t count, uint64_t numbersEach) const;

 private:
  XToken NextText(std::string_view* text);
  // An error token, `why` kept as the reason.
  XToken Error(const char* why);
  XToken NextBinary(std::string_view* text);
  bool SkipBlanks();
  bool ReadWord(std::string_view* word);
  bool ReadSeparator();
  // Binary: the next number of a list of `kind` (6 integers, 7 reals),
  // starting the next list when the current one is used up.
  bool NextListItem(unsigned kind);
  bool Has(size_t count) const { return size_ - at_ >= count; }
  uint32_t Word16();
  uint32_t Word32();

  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
  bool binary_;
  size_t realSize_;
  uint32_t listLeft_ = 0;  // binary numbers left in the list being read
  unsigned listKind_ = 0;
  const char* refusal_ = nullptr;
};

// A real number word of the text form, read digit by digit as the game's
// models have always been read (see the .cpp); false for anything else.
bool ParseXReal(std::string_view word, float* value);
