// The stand-in asset set: the manifest is well formed and every file the
// build generated from it has the format and size the game's loaders and
// draw calls need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "assets/asset_manifest.h"
#include "assets/staged_picture.h"

namespace {

// Reads four bytes as a little-endian value; only the top byte needs the uint32_t cast, because
// the lower shifts fit in int after promotion. Bytes 36 00 00 00 give 54.
uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// Reads two bytes as a little-endian value, the low byte first.
uint16_t Le16(const std::vector<unsigned char>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The size check comes first, so the subtraction in compare can never wrap below zero.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
// rfind starting at position 0 can only match at 0, so this tests the prefix without scanning the
// rest; an empty head is always a match.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// The manifest is loaded once for the whole suite into static storage; SetUpTestSuite cannot fail
// a test, so each test opens by asserting loaded_ and printing error_.
class StandInAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // files_ is null outside the suite, so Of and Find may only run between these two hooks.
    files_ = new std::vector<AssetEntry>;
    loaded_ = LoadManifest(*files_, error_);
  }
  static void TearDownTestSuite() { delete files_; }

  // Copies the entries of one kind in manifest order; an unknown kind gives an empty list, which
  // makes the loops below check nothing.
  static std::vector<AssetEntry> Of(const std::string& kind) {
    std::vector<AssetEntry> out;
    for (const AssetEntry& f : *files_) {
      if (f.kind == kind) out.push_back(f);
    }
    return out;
  }
  // Exact, case-sensitive comparison; the pointer stays valid until TearDownTestSuite deletes the
  // vector.
  static const AssetEntry* Find(const std::string& path) {
    for (const AssetEntry& f : *files_) {
      if (f.path == path) return &f;
    }
    return nullptr;
  }

  static std::vector<AssetEntry>* files_;
  static bool loaded_;
  static std::string error_;
};

std::vector<AssetEntry>* StandInAssets::files_ = nullptr;
bool StandInAssets::loaded_ = false;
std::string StandInAssets::error_;

// ---- the manifest itself ------------------------------------------------------

TEST_F(StandInAssets, ManifestRowsNameKnownKindsFoldersAndExtensions) {
  ASSERT_TRUE(loaded_) << error_;
  struct Rule {
    const char* kind;
    std::vector<std::string> prefixes;
    std::vector<std::string> extensions;
    std::set<std::string> details;
  };
  // Each kind's allowed path prefixes, file extensions and detail-row first fields; conv paths
  // start without ".\\".
  const std::vector<Rule> rules = {
      {"pic", {".\\model\\", ".\\add\\"}, {".bmp"}, {"cell", "grid"}},
      {"se", {".\\se\\"}, {".wav"}, {}},
      {"bgm", {".\\bgm\\"}, {".wav", ".mp3"}, {}},
      {"model", {".\\model\\3D\\"}, {".x"}, {"part"}},
      {"conv", {"conv\\"}, {".txt"}, {"cast", "say"}},
  };
  std::set<std::wstring> seen;
  for (const AssetEntry& f : *files_) {
    // A row of an unknown kind stops the whole test at that row, because its prefixes and
    // extensions would be unknown.
    auto rule = std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return f.kind == r.kind; });
    ASSERT_NE(rule, rules.end()) << "line " << f.line << ": kind " << f.kind;
    EXPECT_TRUE(std::any_of(rule->prefixes.begin(), rule->prefixes.end(),
                            [&](const std::string& p) { return StartsWith(f.path, p); }))
        << "line " << f.line << ": " << f.path;
    EXPECT_TRUE(std::any_of(rule->extensions.begin(), rule->extensions.end(),
                            [&](const std::string& e) { return EndsWith(f.path, e); }))
        << "line " << f.line << ": " << f.path;
    // Each detail row is assumed to hold at least one field, its type word.
    for (const ManifestRow& d : f.details) {
      EXPECT_TRUE(rule->details.count(d.fields[0])) << "line " << d.line << ": " << d.fields[0] << " under " << f.kind;
    }
    // Only ASCII a-z is raised, so "LOGO.BMP" and "logo.bmp" collide, while Japanese and
    // full-width letters are compared as written.
    std::wstring upper = Utf8ToWide(f.path);
    for (wchar_t& c : upper) {
      if (c >= L'a' && c <= L'z') c -= 32;
    }
    EXPECT_TRUE(seen.insert(upper).second) << "line " << f.line << ": listed twice (ignoring case): " << f.path;
  }
}

TEST_F(StandInAssets, EveryArchiveFolderHoldsWhatTheGameNames) {
  ASSERT_TRUE(loaded_) << error_;
  std::map<std::string, int> perFolder;
  for (const AssetEntry& f : *files_) {
    // Strips a leading ".\\" so ".\\se\\a.wav" and "conv\\b.txt" are both keyed by their first
    // folder; a path without a backslash is keyed by its whole text.
    std::string path = StartsWith(f.path, ".\\") ? f.path.substr(2) : f.path;
    perFolder[path.substr(0, path.find('\\'))]++;
  }
  // The files the game names, by archive; model also holds the conversation
  // portraits and the model textures that the stand-ins choose themselves.
  EXPECT_GE(perFolder["model"], 1240);
  EXPECT_EQ(perFolder["add"], 42);
  EXPECT_EQ(perFolder["bgm"], 20);
  EXPECT_EQ(perFolder["se"], 42);
  EXPECT_EQ(perFolder["conv"], 20);
  // Exactly five keys, so any path outside the five folders fails here even if the counts above
  // hold.
  EXPECT_EQ(perFolder.size(), 5u);
}

TEST_F(StandInAssets, ManifestListsPathsAsTheGameFormsThem) {
  ASSERT_TRUE(loaded_) << error_;
  const wchar_t* const named[] = {
      L".\\model\\SYSTEM\\当たり判定.bmp",
      L".\\model\\SYSTEM\\ハイパーフォントＳ\\hypfont21.bmp",
      L".\\add\\ハイパーフォントＭ\\hypfont00.bmp",
      L".\\model\\SYSTEM\\スコア表示\\score9.bmp",
      L".\\model\\ENEMY05\\meteo8.bmp",
      L".\\model\\ENEMY02\\butterfly11.bmp",
      L".\\model\\MENU\\letter\\sin_13.bmp",
      L".\\model\\LASER\\テストレーザー4.bmp",
      L".\\model\\3D\\街灯明かり.bmp",
      L".\\se\\alarm01（クロマリス）.wav",
      L".\\se\\CrowA@08.wav",
      L".\\bgm\\Fine way_loop.wav",
      L".\\bgm\\新生活_loop.wav",
      L"conv\\会話テスト２.txt",
      L"conv\\stage043true.txt",
      L".\\MODEL\\menu\\LOGO.BMP",  // archive names ignore ASCII case
  };
  // The upper-case LOGO entry expects the lookup to ignore ASCII case as well.
  for (const wchar_t* path : named) EXPECT_TRUE(ManifestListsPath(path)) << path;
  EXPECT_FALSE(ManifestListsPath(L".\\model\\MENU\\pointer.bmp"));     // only an example, never loaded
  // The family is numbered without a leading zero, so "meteo08" must be absent while "meteo8" is
  // present.
  EXPECT_FALSE(ManifestListsPath(L".\\model\\ENEMY05\\meteo08.bmp"));  // one-digit family
}

// A lone '-' leaves a label empty, as it leaves any optional field; a label
// that is a dash itself is written "\-", in a field or in a grid's list.
TEST(ManifestLabelTest, ALoneDashIsNoLabelAndAnEscapedDashIsADash) {
  // Only an exact lone "-" becomes empty; "--" and a lone backslash stay as written.
  const struct {
    const char* written;
    const char* label;
  } cases[] = {{"-", ""}, {"\\-", "-"}, {"A", "A"}, {"DEL", "DEL"}, {"--", "--"}, {"\\", "\\"}};
  for (const auto& c : cases) EXPECT_EQ(LabelText(c.written), c.label) << c.written;
  const std::vector<std::string> fields = {"32", "32", "glyph", "202038", "\\-"};
  // LabelField returns the fallback when the field at the index is a lone dash or lies past the
  // end, as index 5 does in a five-field row.
  EXPECT_EQ(LabelField(fields, 4, "none"), "-");
  EXPECT_EQ(LabelField({"32", "32", "glyph", "202038", "-"}, 4, "none"), "none");
  EXPECT_EQ(LabelField(fields, 5, "none"), "none");
}

// ---- pictures ---------------------------------------------------------------

struct Rect {
  int x, y, w, h;
};

// A cell row gives x, y, w, h directly; a grid row gives x, y, pitch x, pitch y, columns and rows,
// and yields rows × columns rectangles of pitch minus 1, row by row. Grid 0 0 32 32 4 2 gives 8
// rectangles, the last at (96, 32) and 31 × 31. Rows with too few fields are skipped; a field that
// is not a number makes stoi throw.
std::vector<Rect> SheetRects(const AssetEntry& f) {
  std::vector<Rect> rects;
  for (const ManifestRow& d : f.details) {
    const auto& v = d.fields;
    if (v[0] == "cell" && v.size() >= 5) {
      rects.push_back({std::stoi(v[1]), std::stoi(v[2]), std::stoi(v[3]), std::stoi(v[4])});
    } else if (v[0] == "grid" && v.size() >= 7) {
      int x = std::stoi(v[1]), y = std::stoi(v[2]), px = std::stoi(v[3]), py = std::stoi(v[4]);
      for (int r = 0; r < std::stoi(v[6]); ++r) {
        for (int c = 0; c < std::stoi(v[5]); ++c) rects.push_back({x + c * px, y + r * py, px - 1, py - 1});
      }
    }
  }
  return rects;
}

TEST_F(StandInAssets, SheetCellsLieInsideTheirPicture) {
  ASSERT_TRUE(loaded_) << error_;
  for (const AssetEntry& f : Of("pic")) {
    // The first two arguments of a picture row are its width and height; at() throws when they are
    // absent.
    int w = std::stoi(f.args.at(0)), h = std::stoi(f.args.at(1));
    for (const Rect& r : SheetRects(f)) {
      // With the 4 × 2 grid above, the last cell reaches 96 + 31 = 127 across, which passes in any
      // picture at least 127 wide.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h)
          << f.path << ": (" << r.x << ", " << r.y << ") " << r.w << " x " << r.h;
    }
  }
}

// The rectangles the game cuts from these pictures reach this far (width,
// height of the smallest picture holding every cut).
TEST_F(StandInAssets, CutPicturesHoldEveryRectangleTheGameCuts) {
  ASSERT_TRUE(loaded_) << error_;
  const struct {
    const char* path;
    int w, h;
  } needs[] = {
      {".\\model\\MENU\\pad_button.bmp", 248, 368},
      {".\\model\\MENU\\menu_item.bmp", 511, 511},
      {".\\model\\MENU\\text.bmp", 255, 191},
      {".\\model\\MENU\\diff_item.bmp", 255, 255},
      {".\\model\\MENU\\diff_zuli.bmp", 511, 319},
      {".\\model\\MENU\\slot_item.bmp", 479, 479},
      {".\\model\\MENU\\setting_item.bmp", 509, 395},
      {".\\model\\MENU\\form_name.bmp", 319, 511},
      {".\\model\\MENU\\form_plate.bmp", 511, 199},
      {".\\model\\MENU\\gradation.bmp", 128, 128},
      {".\\model\\MENU\\config_item.bmp", 507, 383},
      {".\\model\\MENU\\controller_item.bmp", 631, 479},
      {".\\model\\MENU\\replay_item.bmp", 509, 479},
      {".\\model\\MENU\\usa_room.bmp", 499, 491},
      {".\\model\\MENU\\usa_label.bmp", 511, 239},
      {".\\model\\MENU\\style.bmp", 399, 511},
      {".\\model\\TROPHY\\trophy_name00.bmp", 511, 499},
      {".\\model\\TROPHY\\system.bmp", 127, 19},
      {".\\model\\MANUAL\\manual_03.bmp", 780, 364},
      {".\\model\\QMRINPUT\\newfont.bmp", 495, 130},
      {".\\model\\SYSTEM\\サイド.bmp", 360, 300},
      {".\\model\\SYSTEM\\敵ゲージ.bmp", 199, 124},
      {".\\model\\SYSTEM\\ポーズ.bmp", 159, 79},
      {".\\model\\SYSTEM\\項目名.bmp", 255, 95},
      {".\\model\\CONV\\baloon2.bmp", 512, 512},
      {".\\model\\ENDING\\staff00.bmp", 511, 499},
      {".\\model\\ENDING\\staff01.bmp", 511, 339},
      {".\\model\\FORM\\form_scissors.bmp", 127, 127},
      {".\\model\\FORM\\caption_noentry.bmp", 255, 127},
  };
  // Each entry is a minimum: a picture may be larger than the furthest cut but not smaller.
  for (const auto& need : needs) {
    const AssetEntry* f = Find(need.path);
    ASSERT_NE(f, nullptr) << need.path;
    EXPECT_GE(std::stoi(f->args.at(0)), need.w) << need.path;
    EXPECT_GE(std::stoi(f->args.at(1)), need.h) << need.path;
  }
}

// Checks the header the way StagedPicture reads it, then the look argument decides which
// colour-key rule applies.
TEST_F(StandInAssets, PicturesAreBmpOfTheStatedSizeOnTheColourKey) {
  ASSERT_TRUE(loaded_) << error_;
  const std::set<std::string> opaque = {"panel", "tile", "dots", "windows"};
  const std::set<std::string> cornersKeyed = {"disc", "ring",   "diamond", "star",          "bolt",         "heroine",
                                              "glow", "figure", "balloon", "balloon_shout", "balloon_think"};
  for (const AssetEntry& f : Of("pic")) {
    StagedPicture bmp;
    bmp.bytes = ReadWholeFile(StagedFile(f.path));
    ASSERT_GE(bmp.bytes.size(), 54u) << f.path;
    ASSERT_EQ(bmp.bytes[0], 'B');
    ASSERT_EQ(bmp.bytes[1], 'M');
    bmp.width = static_cast<int>(Le32(bmp.bytes, 18));
    bmp.height = static_cast<int>(Le32(bmp.bytes, 22));
    // Header offset 2 holds the file size, offset 10 the start of the pixels and offset 28 the
    // bits per pixel.
    EXPECT_EQ(Le32(bmp.bytes, 2), bmp.bytes.size()) << f.path;
    EXPECT_EQ(Le32(bmp.bytes, 10), 54u) << f.path;
    EXPECT_EQ(Le16(bmp.bytes, 28), 24) << f.path;
    EXPECT_EQ(bmp.width, std::stoi(f.args.at(0))) << f.path;
    EXPECT_EQ(bmp.height, std::stoi(f.args.at(1))) << f.path;
    // Rows are padded to four bytes: a width of 5 takes 15 bytes, padded to 16.
    size_t stride = (static_cast<size_t>(bmp.width) * 3 + 3) & ~size_t{3};
    // The size must match exactly, so a palette or trailing bytes fail here before IsKey indexes
    // the rows.
    ASSERT_EQ(bmp.bytes.size(), 54 + stride * static_cast<size_t>(bmp.height)) << f.path;
    const std::string& look = f.args.at(2);
    int right = bmp.width - 1, bottom = bmp.height - 1;
    // IsKey counts y from the top, so these are the four visible corners whatever the stored row
    // order.
    if (cornersKeyed.count(look)) {
      EXPECT_TRUE(bmp.IsKey(0, 0) && bmp.IsKey(right, 0) && bmp.IsKey(0, bottom) && bmp.IsKey(right, bottom))
          << f.path << ": a sprite's corners are transparent";
    }
    if (opaque.count(look)) {
      bool anyKey = false;
      // The scan stops at the first key pixel found.
      for (int y = 0; y < bmp.height && !anyKey; ++y) {
        for (int x = 0; x < bmp.width && !anyKey; ++x) anyKey = bmp.IsKey(x, y);
      }
      EXPECT_FALSE(anyKey) << f.path << ": drawn without the key, so it must not hold the key colour";
    }
  }
}

// Every cell of the name-entry grid shows its character, the signs "-",
// "." and "," included, so no name holds a letter nobody can see; only the
// blank cell is blank. The dash is a bar across the middle of its glyph,
// which keeps to the lower half of the picture (rows 16 to 31).
TEST_F(StandInAssets, EveryNameEntryCellButTheBlankShowsItsCharacter) {
  ASSERT_TRUE(loaded_) << error_;
  int letters = 0;
  for (const AssetEntry& f : Of("pic")) {
    if (!StartsWith(f.path, ".\\model\\MENU\\letter\\")) continue;
    ++letters;
    // ReadStagedPicture gives height 0 when the file is not a complete 24-bit BMP, which the next
    // assertion catches.
    const StagedPicture bmp = ReadStagedPicture(f.path);
    ASSERT_GT(bmp.height, 0) << f.path;
    // Only sys_00 must be all key; every other letter must hold at least one other pixel.
    const bool blank = EndsWith(f.path, "sys_00.bmp");
    EXPECT_EQ(bmp.InkBetween(0, bmp.height - 1), !blank) << f.path;
  }
  EXPECT_EQ(letters, 53);
  const StagedPicture dash = ReadStagedPicture(".\\model\\MENU\\letter\\sin_04.bmp");
  ASSERT_EQ(dash.height, 32);
  // Only rows 22 to 25 must hold ink; rows 21 and 26 are left unchecked either way.
  EXPECT_TRUE(dash.InkBetween(22, 25));
  EXPECT_FALSE(dash.InkBetween(0, 20));
  EXPECT_FALSE(dash.InkBetween(27, 31));
}

// ---- sounds -----------------------------------------------------------------

struct Wav {
  bool valid = false;
  uint32_t rate = 0;
  uint32_t samples = 0;
};

// Accepts only the plain 44-byte header: RIFF size equal to the file size minus 8, "fmt " at 12,
// PCM format, one channel, 16 bits, block align 2, byte rate twice the sample rate, and "data" at
// 36 sized to the rest of the file. Any other chunk before the data makes the file invalid.
Wav ReadWav(const std::vector<unsigned char>& b) {
  Wav wav;
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " || Le32(b, 4) != b.size() - 8) {
    return wav;
  }
  bool pcm16mono = Le16(b, 20) == 1 && Le16(b, 22) == 1 && Le16(b, 34) == 16 && Le16(b, 32) == 2;
  // rate and samples are filled in even when a later check leaves valid false.
  wav.rate = Le32(b, 24);
  bool data = std::string(b.begin() + 36, b.begin() + 40) == "data" && Le32(b, 40) == b.size() - 44;
  // Two bytes per mono 16-bit sample: 88200 data bytes are 44100 samples.
  wav.samples = Le32(b, 40) / 2;
  wav.valid = pcm16mono && data && wav.rate >= 8000 && Le32(b, 28) == wav.rate * 2 && wav.samples > 0;
  return wav;
}

TEST_F(StandInAssets, SoundEffectsAreShortPcmWav) {
  ASSERT_TRUE(loaded_) << error_;
  for (const AssetEntry& f : Of("se")) {
    Wav wav = ReadWav(ReadWholeFile(StagedFile(f.path)));
    EXPECT_TRUE(wav.valid) << f.path;
    // At most three seconds: 66150 samples at a rate of 22050.
    EXPECT_LE(wav.samples, wav.rate * 3) << f.path << ": effects are short";
  }
}

// A track with a loop start holds more samples than the loop start, so the
// loop point lies inside it.
TEST_F(StandInAssets, MusicWavTracksHoldTheirLoopStart) {
  ASSERT_TRUE(loaded_) << error_;
  int withLoop = 0;
  for (const AssetEntry& f : Of("bgm")) {
    if (!EndsWith(f.path, ".wav")) continue;
    Wav wav = ReadWav(ReadWholeFile(StagedFile(f.path)));
    EXPECT_TRUE(wav.valid) << f.path;
    // The first argument is the loop start in samples, or "-" for a track without one.
    if (f.args.at(0) != "-") {
      ++withLoop;
      EXPECT_EQ(wav.rate, 44100u) << f.path;
      EXPECT_GT(wav.samples, static_cast<uint32_t>(std::stoul(f.args.at(0)))) << f.path;
    }
  }
  EXPECT_EQ(withLoop, 9);
  // The ending waits for its music to stop; the staff roll runs 9600 frames.
  Wav ending = ReadWav(ReadWholeFile(StagedFile(".\\bgm\\tw014_short.wav")));
  // Strictly more than 160 seconds of samples at the file's own rate.
  EXPECT_GT(ending.samples, ending.rate * 160);
}

// Counts MPEG-1 layer III frames from the start, each header leading to the
// next; the stream must be frames to (nearly) its end.
int CountMp3Frames(const std::vector<unsigned char>& b, size_t& end) {
  // Kbps by the header's bitrate index, and sample rates by its two rate bits; the first and last
  // bitrate entries and the last rate entry are 0 and end the count.
  static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int kRates[4] = {44100, 48000, 32000, 0};
  size_t at = 0;
  if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
    // An ID3v2 tag's size is four 7-bit bytes after the 10-byte header; the frames begin right
    // after it.
    at = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  }
  int frames = 0;
  // A header is 0xFF followed by 0xFA or 0xFB: MPEG-1 layer III, with or without a checksum.
  while (at + 4 <= b.size() && b[at] == 0xFF && (b[at + 1] & 0xFE) == 0xFA) {
    int bitrate = kBitrates[b[at + 2] >> 4], rate = kRates[(b[at + 2] >> 2) & 3];
    if (bitrate == 0 || rate == 0) break;
    // Frame length is 144000 × kbps / rate plus the padding bit: 128 kbps at 44100 gives 417, or
    // 418 when padded.
    at += 144000 * bitrate / rate + ((b[at + 2] >> 1) & 1);
    ++frames;
  }
  // end is where the walk stopped, either the first byte that does not start a frame or a point
  // past the last frame's end.
  end = at;
  return frames;
}

TEST_F(StandInAssets, Mp3MusicIsAStreamOfFrames) {
  ASSERT_TRUE(loaded_) << error_;
  int tracks = 0;
  for (const AssetEntry& f : Of("bgm")) {
    if (!EndsWith(f.path, ".mp3")) continue;
    ++tracks;
    std::vector<unsigned char> bytes = ReadWholeFile(StagedFile(f.path));
    size_t end = 0;
    int frames = CountMp3Frames(bytes, end);
    float seconds = std::stof(f.args.at(1));
    // Each layer III frame holds 1152 samples; 10 seconds at 44100 give 382 frames, so at least
    // 380 are needed.
    EXPECT_GE(frames, static_cast<int>(seconds * 44100 / 1152) - 2) << f.path;
    // At most 1024 bytes may follow the last frame.
    EXPECT_GE(end + 1024, bytes.size()) << f.path << ": bytes after the frames";
  }
  EXPECT_EQ(tracks, 4);
}

// ---- models -------------------------------------------------------------------

int CountOf(const std::string& text, const std::string& word) {
  int count = 0;
  // Searching again from at + 1 counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

TEST_F(StandInAssets, ModelsAreXTextWithTheMaterialsTheBackgroundsSet) {
  ASSERT_TRUE(loaded_) << error_;
  for (const AssetEntry& f : Of("model")) {
    std::vector<unsigned char> bytes = ReadWholeFile(StagedFile(f.path));
    std::string text(bytes.begin(), bytes.end());
    // Only the text form of the X format is accepted.
    ASSERT_TRUE(StartsWith(text, "xof 0303txt 0032")) << f.path;
    // One Material block per detail row; the leading newline matches only a block that starts its
    // line.
    EXPECT_EQ(CountOf(text, "\nMaterial Material"), static_cast<int>(f.details.size())) << f.path;
    // Braces are compared only by count, not by nesting.
    EXPECT_EQ(CountOf(text, "{"), CountOf(text, "}")) << f.path;
    for (size_t at = text.find("TextureFilename"); at != std::string::npos; at = text.find("TextureFilename", at + 1)) {
      // The texture name is the text between the first two quotes after the keyword, and Find
      // needs it listed under the 3D folder with the same case.
      size_t open = text.find('"', at), close = text.find('"', open + 1);
      std::string texture = text.substr(open + 1, close - open - 1);
      EXPECT_TRUE(Find(".\\model\\3D\\" + texture)) << f.path << " names " << texture;
    }
  }
  // Material indices the backgrounds address, and the water's scrolled texture.
  const struct {
    const char* path;
    size_t materials;
  } needs[] = {{"building.x", 3},  {"big_tent.x", 3},   {"cityroad.x", 4},    {"water.x", 1}, {"spotlight.x", 1},
               {"lightcast.x", 1}, {"lamp.x", 1},       {"lamp_lightG.x", 1}, {"tree3.x", 1}, {"citylight.x", 1},
               {"highway.x", 1},   {"citylightM.x", 1}, {"earthlight.x", 1},  {"sun.x", 1}};
  for (const auto& need : needs) {
    const AssetEntry* f = Find(std::string(".\\model\\3D\\") + need.path);
    ASSERT_NE(f, nullptr) << need.path;
    // At least the number of materials the backgrounds address; more are allowed.
    EXPECT_GE(f->details.size(), need.materials) << need.path;
  }
  const AssetEntry* water = Find(".\\model\\3D\\water.x");
  ASSERT_NE(water, nullptr);
  EXPECT_GE(water->details.at(0).fields.size(), 10u);
  // Field 9 of water's first material row must not be the "-" placeholder.
  EXPECT_NE(water->details.at(0).fields.at(9), "-") << "water's material 0 carries the scrolled texture";
}

// ---- conversation scripts ----------------------------------------------------

std::wstring DecodeUtf16Le(const std::vector<unsigned char>& b, size_t from) {
  std::wstring out;
  for (size_t i = from; i + 1 < b.size(); i += 2) {
    // Units are read low byte first; a high surrogate is joined with the next unit, so D83D DE00
    // becomes 0x1F600.
    char32_t unit = b[i] | (b[i + 1] << 8);
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < b.size()) {
      char32_t low = b[i + 2] | (b[i + 3] << 8);
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    out += static_cast<wchar_t>(unit);
  }
  return out;
}

TEST_F(StandInAssets, ScriptsAreUtf16ConversationsThatEndWithTheFiguresLeaving) {
  ASSERT_TRUE(loaded_) << error_;
  for (const AssetEntry& f : Of("conv")) {
    std::vector<unsigned char> bytes = ReadWholeFile(StagedFile(f.path));
    ASSERT_GE(bytes.size(), 2u) << f.path;
    // FF FE is the UTF-16 little-endian byte order mark, skipped by decoding from offset 2.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_EQ(bytes.size() % 2, 0u) << f.path;
    std::wstring text = DecodeUtf16Le(bytes, 2);
    std::vector<std::wstring> lines;
    size_t start = 0;
    // Each line is cut at its LF with the CR before it dropped; a LF without a CR is reported.
    for (size_t lf = text.find(L'\n'); lf != std::wstring::npos; lf = text.find(L'\n', start)) {
      EXPECT_TRUE(lf > 0 && text[lf - 1] == L'\r') << f.path << ": line ends are CR LF";
      lines.push_back(text.substr(start, lf - start - 1));
      start = lf + 1;
    }
    // Nothing may follow the last CR LF, so the final "[EOF]" line ends with one too.
    EXPECT_EQ(start, text.size()) << f.path << ": the last line ends with CR LF";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), L"[EOF]") << f.path;
    int actions = 0;
    size_t lastAct = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      // The limit is counted in decoded characters, not bytes.
      EXPECT_LE(lines[i].size(), 255u) << f.path;
      if (lines[i] == L"<act>") {
        ++actions;
        lastAct = i;
      }
      // "file\t= " is seven characters; the rest of the line names a portrait under
      // .\\model\\CONV\\.
      if (lines[i].rfind(L"file\t= ", 0) == 0) {
        std::wstring portrait = L".\\model\\CONV\\" + lines[i].substr(7);
        EXPECT_TRUE(ManifestListsPath(portrait)) << f.path << ": portrait not in the manifest";
      }
    }
    EXPECT_GE(actions, 2) << f.path << ": the last action is only a transition";
    bool leaves = false, talks = false;
    // From the last <act> line to the end there must be a leave action and no <text> line.
    for (size_t i = lastAct; i < lines.size(); ++i) {
      leaves = leaves || lines[i] == L"action\t= 退場";
      talks = talks || lines[i] == L"<text>";
    }
    EXPECT_TRUE(leaves && !talks) << f.path << ": the last action lets the figures leave";
  }
}

// ---- the packed archives ---------------------------------------------------------

TEST_F(StandInAssets, EachTopFolderIsPackedBesideTheGame) {
  // Reads only the packed files beside the game, so this test does not need the manifest.
  for (const char* folder : {"model", "bgm", "se", "add", "conv"}) {
    std::vector<unsigned char> archive = ReadWholeFile(GameDir() + "/" + folder + ".dat");
    EXPECT_GT(archive.size(), 64u) << folder << ".dat";
  }
}

}  // namespace
