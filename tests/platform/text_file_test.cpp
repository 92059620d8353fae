/*
 * Tests reading UTF-16 text files that start with a byte-order mark, through handle-based scans
 * and line reads, and the codec's conversions between wide strings, UTF-8, UTF-16LE and code page
 * 932. The file tests install the headless backends, write bytes into a temporary folder, then
 * open a handle with OpenFileForRead and read it with ScanFileFormatted or ReadFileLine.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/text_codec.h"
#include "support/bmp_writer.h"
#include "support/temp_folder.h"

namespace {

// Puts FF FE, the little-endian byte-order mark, ahead of the UTF-16LE body, the form of the
// scripts these tests read.
std::vector<uint8_t> Utf16WithBom(const std::wstring& text) {
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  std::vector<uint8_t> body = WideToUtf16Le(text);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

TEST(TextFileTest, ScansKeyLinesAndReadsLinesOfUtf16Scripts) {
  InstallHeadlessBackends();
  TempFolder folder;
  WriteFileBytes(folder.Path() + "/s.txt",
                 Utf16WithBom(L"<act>\r\n\r\ntype\t= 会話\r\nposX\t= -12\r\nscale\t= 1.5\r\nこんにちは、世界\r\n"));
  std::wstring path = folder.WidePath() + L"/s.txt";
  int file = OpenFileForRead(path.c_str(), 0);
  ASSERT_NE(file, 0);
  wchar_t token[256];
  // The "\n" in the format is expected to pass over the blank line too, so the next scan meets
  // "type".
  ASSERT_EQ(ScanFileFormatted(file, L"%s\n", token), 1);
  EXPECT_STREQ(token, L"<act>");
  ASSERT_EQ(ScanFileFormatted(file, L"type\t= %s\n", token), 1);
  EXPECT_STREQ(token, L"会話");
  int x = 0;
  ASSERT_EQ(ScanFileFormatted(file, L"posX\t= %d\n", &x), 1);
  EXPECT_EQ(x, -12);
  float scale = 0;
  ASSERT_EQ(ScanFileFormatted(file, L"scale\t= %f\n", &scale), 1);
  EXPECT_FLOAT_EQ(scale, 1.5f);
  wchar_t line[256];
  // A line read gives 0 and the line without its CR LF; past the last line it gives -1.
  ASSERT_EQ(ReadFileLine(file, line, 256), 0);
  EXPECT_STREQ(line, L"こんにちは、世界");
  EXPECT_EQ(ScanFileFormatted(file, L"%s\n", token), -1) << "end of file";
  EXPECT_EQ(DeleteHandle(file), 0);
}

TEST(TextFileTest, MissingFileGivesZeroAndLongLinesAreCut) {
  InstallHeadlessBackends();
  TempFolder folder;
  EXPECT_EQ(OpenFileForRead((folder.WidePath() + L"/none.txt").c_str(), 0), 0);
  WriteFileBytes(folder.Path() + "/long.txt", Utf16WithBom(std::wstring(600, L'a') + L"\r\nb"));
  int file = OpenFileForRead((folder.WidePath() + L"/long.txt").c_str(), 0);
  ASSERT_NE(file, 0);
  wchar_t line[256];
  ASSERT_EQ(ReadFileLine(file, line, 256), 0);
  // Six hundred characters in a 256-slot buffer keep 255 plus the terminator, and the rest of that
  // line is dropped, since the next read gives "b".
  EXPECT_EQ(std::wstring(line).size(), 255u);
  ASSERT_EQ(ReadFileLine(file, line, 256), 0);
  EXPECT_STREQ(line, L"b");
  EXPECT_EQ(ReadFileLine(file, line, 256), -1);
}

TEST(TextCodecTest, RoundTripsJapaneseThroughEachEncoding) {
  const std::wstring text = L"当たり判定 ABC ０１２";
  EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
  std::vector<uint8_t> utf16 = WideToUtf16Le(text);
  // Each of the 13 characters is in the Basic Multilingual Plane, so each takes two bytes: 26 in
  // all.
  EXPECT_EQ(utf16.size(), text.size() * 2);
  EXPECT_EQ(Utf16LeToWide(utf16.data(), utf16.size()), text);
  EXPECT_EQ(Cp932ToWide(WideToCp932(text)), text);
  // A broken code-page-932 lead byte does not lose the rest of the text.
  std::wstring broken = Cp932ToWide(std::string("A\x82") + "B");
  EXPECT_EQ(broken.front(), L'A');
  EXPECT_EQ(broken.back(), L'B');
}

// What does not convert becomes one mark in its place, so a name from an
// archive or a trailer still shows the rest.
TEST(TextCodecTest, UnconvertibleCharactersBecomeMarksAndTheRestStays) {
  EXPECT_EQ(WideToCp932(L"A\u00E9B"), "A?B") << "e-acute has no code in page 932";
  EXPECT_EQ(Cp932ToWide("A\x82"), L"A\uFFFD") << "a lead byte cut off at the end";
  EXPECT_EQ(Cp932ToWide("\xA0Z"), L"\uFFFDZ") << "0xA0 is no character of page 932";
}

}  // namespace

namespace {

// Numbers past the range of what they are read into take its nearest end
// instead of wrapping.
TEST(TextFileTest, NumbersPastTheirRangeReadAsItsNearestEnd) {
  InstallHeadlessBackends();
  TempFolder folder;
  WriteFileBytes(folder.Path() + "/n.txt", Utf16WithBom(L"4294967396 -99999999999999 1e300 -1e300\r\n"));
  const std::wstring path = folder.WidePath() + L"/n.txt";
  const int file = OpenFileForRead(path.c_str(), 0);
  ASSERT_NE(file, 0);
  int big = 0, small = 0;
  float large = 0, tiny = 0;
  ASSERT_EQ(ScanFileFormatted(file, L"%d %d %f %f", &big, &small, &large, &tiny), 4);
  // 4294967396 is 2^32 + 100; wrapping would give 100, so the largest int shows clamping.
  EXPECT_EQ(big, 2147483647);
  EXPECT_EQ(small, -2147483647 - 1);
  // 1e300 lies past the largest float, so it reads as that largest float rather than infinity.
  EXPECT_EQ(large, 3.40282347e38f);
  EXPECT_EQ(tiny, -3.40282347e38f);
  DeleteHandle(file);
}

}  // namespace
