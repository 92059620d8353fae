#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/code_page.h"

namespace {

struct NarrowCase {
  std::wstring wide;
  uint32_t codePage;
  std::string narrow;
};

// Byte values from the code pages' published tables: 風 is 0x95 0x97 in
// code page 932 (its trail byte is not a letter), é is 0xE9 in 1252 and
// 0xC3 0xA9 in UTF-8; in 932 the backslash and tilde keep their ASCII bytes.
const NarrowCase kCases[] = {
    {L".\\model\\3D\\wind.bmp", 932, ".\\model\\3D\\wind.bmp"},
    {L"\u98a8.bmp", 932, "\x95\x97.bmp"},
    {L"\u98a8.bmp", 0, "\x95\x97.bmp"},
    {L"~\\", 932, "~\\"},
    {L"caf\u00e9", 1252, "caf\xe9"},
    {L"caf\u00e9", 65001, "caf\xc3\xa9"},
    {L"", 932, ""},
};

TEST(CodePageTest, ConvertsBothWaysAndAgainAfterOtherCodePages) {
  // Twice round, so that each conversion follows one in another code page
  // and one that has already converted the same text.
  for (int round = 0; round < 2; ++round) {
    for (const NarrowCase& c : kCases) {
      std::string narrow;
      EXPECT_TRUE(WideToCodePage(c.wide, c.codePage, &narrow)) << c.codePage;
      EXPECT_EQ(narrow, c.narrow) << c.codePage;
      std::wstring wide;
      EXPECT_TRUE(CodePageToWide(c.narrow, c.codePage, &wide)) << c.codePage;
      EXPECT_EQ(wide, c.wide) << c.codePage;
    }
  }
}

TEST(CodePageTest, StopsAtWhatDoesNotConvertAndStartsCleanTheNextTime) {
  std::wstring wide;
  // 0x95 leads a two-byte character; alone at the end it does not convert.
  EXPECT_FALSE(CodePageToWide("ab\x95", 932, &wide));
  EXPECT_EQ(wide, L"ab");
  // The half character left behind does not leak into the next conversion.
  EXPECT_TRUE(CodePageToWide("\x95\x97", 932, &wide));
  EXPECT_EQ(wide, L"\u98a8");
  std::string narrow;
  // A character the code page lacks.
  EXPECT_FALSE(WideToCodePage(L"a\u98a8", 1252, &narrow));
  EXPECT_EQ(narrow, "a");
  EXPECT_FALSE(WideToCodePage(L"abc", 99999, &narrow));
  EXPECT_FALSE(CodePageToWide("abc", 99999, &wide));
}

TEST(CodePageTest, ConvertsOnOtherThreadsAtTheSameTime) {
  auto convertMany = [](bool* ok) {
    for (int i = 0; i < 200 && *ok; ++i) {
      std::string narrow;
      *ok = WideToCodePage(L"\u98a8" + std::to_wstring(i), 932, &narrow) && narrow == "\x95\x97" + std::to_string(i);
    }
  };
  bool ok[3] = {true, true, true};
  std::thread a(convertMany, &ok[0]), b(convertMany, &ok[1]);
  convertMany(&ok[2]);
  a.join();
  b.join();
  EXPECT_TRUE(ok[0] && ok[1] && ok[2]);
}

}  // namespace
