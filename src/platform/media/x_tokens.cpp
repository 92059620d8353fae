#include "platform/media/x_tokens.h"

#include <cmath>
#include <cstring>

namespace {

// Binary token kinds.
constexpr unsigned kName = 1, kString = 2, kInteger = 3, kGuid = 5, kIntegerList = 6, kRealList = 7;
constexpr unsigned kOpen = 0x0a, kClose = 0x0b, kComma = 0x13, kSemicolon = 0x14, kTemplate = 0x1f;

bool IsBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsMark(uint8_t c) { return c == '{' || c == '}' || c == ';' || c == ','; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr unsigned kAllDigits = ~0u;

// Digits from `at` into a 64-bit value; false on overflow. Past `maxDigits`
// digits are passed over without counting. `digits` gets how many counted.
bool ReadDigits(std::string_view word, size_t* at, uint64_t* value, unsigned maxDigits, unsigned* digits) {
  *value = 0;
  *digits = 0;
  for (; *at < word.size() && IsDigit(word[*at]); ++*at) {
    if (*digits == maxDigits) continue;
    const uint64_t digit = static_cast<uint64_t>(word[*at] - '0');
    if (*value > (UINT64_MAX - digit) / 10) return false;
    *value = *value * 10 + digit;
    ++*digits;
  }
  return true;
}

}  // namespace

// The whole part is rounded to a float, the fraction (at most 15 digits
// counted) is scaled in double and rounded to a float, and the two floats
// are added; an exponent scales the sum by a float power of ten. This is not
// always the nearest float to the text (16.999856 reads one step below it),
// but it is the value every model the game has shipped with was drawn from,
// so the backgrounds keep their exact pictures.
bool ParseXReal(std::string_view word, float* value) {
  static const double kFractionScale[16] = {0.0,  0.1,  0.01,  0.001, 0.0001, 0.00001, 0.000001, 1e-7,
                                            1e-8, 1e-9, 1e-10, 1e-11, 1e-12,  1e-13,   1e-14,    1e-15};
  // Some exporters write an undefined number this way; it reads as 0.
  if (word == "-1.#IND00" || word == "1.#IND00" || word == "1.#QNAN0") {
    *value = 0;
    return true;
  }
  size_t at = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) ++at;
  const bool fractionFirst = at + 1 < word.size() && word[at] == '.' && IsDigit(word[at + 1]);
  if (at >= word.size() || !(IsDigit(word[at]) || fractionFirst)) return false;
  uint64_t whole = 0, fraction = 0;
  unsigned digits = 0, fractionDigits = 0;
  if (!ReadDigits(word, &at, &whole, kAllDigits, &digits)) return false;
  float result = static_cast<float>(whole);
  if (at + 1 < word.size() && word[at] == '.' && IsDigit(word[at + 1])) {
    ++at;
    ReadDigits(word, &at, &fraction, 15, &fractionDigits);
    result += static_cast<float>(static_cast<double>(fraction) * kFractionScale[fractionDigits]);
  } else if (at < word.size() && word[at] == '.') {
    ++at;
  }
  if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
    ++at;
    const bool negativeExponent = at < word.size() && word[at] == '-';
    if (at < word.size() && (word[at] == '-' || word[at] == '+')) ++at;
    uint64_t exponent = 0;
    if (at >= word.size() || !IsDigit(word[at]) || !ReadDigits(word, &at, &exponent, kAllDigits, &digits)) return false;
    const float power = static_cast<float>(exponent);
    result *= std::pow(10.0f, negativeExponent ? -power : power);
  }
  if (at != word.size() || !std::isfinite(result)) return false;
  *value = negative ? -result : result;
  return true;
}

XTokenReader::XTokenReader(const uint8_t* bytes, size_t size, bool binary, size_t realSize)
    : bytes_(bytes), size_(size), binary_(binary), realSize_(realSize) {}

XToken XTokenReader::Next(std::string_view* text) { return binary_ ? NextBinary(text) : NextText(text); }

bool XTokenReader::Refuse(const char* why) {
  if (!refusal_) refusal_ = why;
  return false;
}

XToken XTokenReader::Error(const char* why) {
  Refuse(why);
  return XToken::Error;
}

// Blanks and comments ('#' or "//" to the end of the line); false at the end.
bool XTokenReader::SkipBlanks() {
  while (at_ < size_) {
    const uint8_t c = bytes_[at_];
    if (IsBlank(c)) {
      ++at_;
    } else if (c == '#' || (c == '/' && at_ + 1 < size_ && bytes_[at_ + 1] == '/')) {
      while (at_ < size_ && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
    } else {
      return true;
    }
  }
  return false;
}

// Everything up to a blank or a mark.
bool XTokenReader::ReadWord(std::string_view* word) {
  const size_t from = at_;
  while (at_ < size_ && !IsBlank(bytes_[at_]) && !IsMark(bytes_[at_])) ++at_;
  *word = std::string_view(reinterpret_cast<const char*>(bytes_ + from), at_ - from);
  return word->size() <= X_MAX_TOKEN_LENGTH || Refuse(X_LONG_NAME);
}

XToken XTokenReader::NextText(std::string_view* text) {
  if (!SkipBlanks()) return XToken::End;
  const uint8_t c = bytes_[at_];
  if (IsMark(c)) {
    ++at_;
    return c == '{' ? XToken::Open : c == '}' ? XToken::Close : XToken::Separator;
  }
  std::string_view word;
  if (c == '"') {
    const void* close = std::memchr(bytes_ + at_ + 1, '"', size_ - at_ - 1);
    if (!close) return Error("a string left open");
    const size_t end = static_cast<size_t>(static_cast<const uint8_t*>(close) - bytes_);
    word = std::string_view(reinterpret_cast<const char*>(bytes_ + at_ + 1), end - at_ - 1);
    at_ = end + 1;
    if (word.size() > X_MAX_TOKEN_LENGTH) return Error(X_LONG_NAME);
    if (text) *text = word;
    return XToken::String;
  }
  if (!ReadWord(&word)) return XToken::Error;
  if (text) *text = word;
  return XToken::Word;
}

uint32_t XTokenReader::Word16() {
  const uint32_t value = bytes_[at_] | static_cast<uint32_t>(bytes_[at_ + 1]) << 8;
  at_ += 2;
  return value;
}

uint32_t XTokenReader::Word32() {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes_[at_ + static_cast<size_t>(i)];
  at_ += 4;
  return value;
}

XToken XTokenReader::NextBinary(std::string_view* text) {
  const size_t itemSize = listKind_ == kRealList ? realSize_ : 4;
  at_ += static_cast<size_t>(listLeft_) * itemSize;  // checked against the size when the list began
  listLeft_ = 0;
  if (!Has(2)) return XToken::End;
  const unsigned kind = Word16();
  switch (kind) {
    case kName:
    case kString: {
      if (!Has(4)) return Error(X_CUT_SHORT);
      const uint32_t length = Word32();
      // A string carries the separator token after it.
      const size_t after = kind == kString ? 2 : 0;
      if (length > X_MAX_TOKEN_LENGTH) return Error(X_LONG_NAME);
      if (!Has(length + after)) return Error(X_CUT_SHORT);
      if (text) *text = std::string_view(reinterpret_cast<const char*>(bytes_ + at_), length);
      at_ += length + after;
      return kind == kName ? XToken::Word : XToken::String;
    }
    case kInteger:
    case kGuid:
      if (!Has(kind == kGuid ? 16 : 4)) return Error(X_CUT_SHORT);
      at_ += kind == kGuid ? 16 : 4;
      return XToken::Other;
    case kIntegerList:
    case kRealList: {
      if (!Has(4)) return Error(X_CUT_SHORT);
      const uint64_t bytes = static_cast<uint64_t>(Word32()) * (kind == kRealList ? realSize_ : 4);
      if (!Has(bytes)) return Error(X_CUT_SHORT);
      at_ += bytes;
      return XToken::Other;
    }
    case kOpen: return XToken::Open;
    case kClose: return XToken::Close;
    case kComma:
    case kSemicolon: return XToken::Separator;
    case kTemplate:
      if (text) *text = "template";
      return XToken::Word;
    default:
      // Brackets, dots and the member types of a template.
      if ((kind >= 0x0c && kind <= 0x12) || (kind >= 0x28 && kind <= 0x34)) return XToken::Other;
      // No token kind of the format: what follows cannot be read, and a
      // model cut here would lose the meshes after it.
      return Error("an unknown binary token");
  }
}

bool XTokenReader::NextListItem(unsigned kind) {
  while (listLeft_ == 0) {
    if (!Has(2)) return Refuse(X_CUT_SHORT);
    const unsigned token = Word16();
    if (token == kInteger && kind == kIntegerList) {
      if (!Has(4)) return Refuse(X_CUT_SHORT);
      listLeft_ = 1;
    } else if (token == kind) {
      if (!Has(4)) return Refuse(X_CUT_SHORT);
      listLeft_ = Word32();
      if (!Has(static_cast<uint64_t>(listLeft_) * (kind == kRealList ? realSize_ : 4))) return Refuse(X_CUT_SHORT);
    } else {
      return false;  // a list of the other kind, or no list
    }
    listKind_ = kind;
  }
  if (listKind_ != kind) return false;
  --listLeft_;
  return true;
}

bool XTokenReader::ReadSeparator() { return NextText(nullptr) == XToken::Separator; }

bool XTokenReader::ReadCount(uint32_t* value) {
  if (binary_) {
    if (!NextListItem(kIntegerList)) return false;
    *value = Word32();
    return true;
  }
  std::string_view word;
  if (!SkipBlanks()) return Refuse(X_CUT_SHORT);
  if (IsMark(bytes_[at_]) || !ReadWord(&word) || word.empty()) return false;
  size_t at = 0;
  uint64_t number = 0;
  unsigned digits = 0;
  if (!ReadDigits(word, &at, &number, kAllDigits, &digits)) return Refuse(X_COUNT_PAST_FILE);
  if (at != word.size()) return false;
  if (number > UINT32_MAX) return Refuse(X_COUNT_PAST_FILE);
  *value = static_cast<uint32_t>(number);
  return ReadSeparator();
}

bool XTokenReader::ReadReal(float* value) {
  if (binary_) {
    if (!NextListItem(kRealList)) return false;
    if (realSize_ == 8) {
      double wide;
      std::memcpy(&wide, bytes_ + at_, 8);
      *value = static_cast<float>(wide);
    } else {
      std::memcpy(value, bytes_ + at_, 4);
    }
    at_ += realSize_;
    return true;
  }
  std::string_view word;
  if (!SkipBlanks()) return Refuse(X_CUT_SHORT);
  if (IsMark(bytes_[at_]) || !ReadWord(&word)) return false;
  return ParseXReal(word, value) && ReadSeparator();
}

void XTokenReader::SkipOptionalSeparator() {
  if (binary_ || !SkipBlanks()) return;
  if (bytes_[at_] == ';' || bytes_[at_] == ',') ++at_;
}

bool XTokenReader::CountFits(uint64_t count, uint64_t numbersEach) const {
  const uint64_t bytesEach = numbersEach * (binary_ ? 4 : 2);
  return count <= (size_ - at_) / (bytesEach == 0 ? 1 : bytesEach);
}
