// Stand-in conversation scripts in the tag format the conversation reader
// takes: UTF-16LE with a byte-order mark, CR LF line ends. The cast enters in
// the first action, each line of the manifest is one action, and a last
// action lets every figure leave (its text is never shown).
#include <map>

#include "generators.h"

namespace {

// One figure from a cast row. uid links say rows to the figure, file is written only on its first
// appearance, and posX and turn set where it stands and which way it slides.
struct CastMember {
  int uid = 0;
  std::string file;
  int posX = 0;
  bool turn = false;
};

struct Line {
  int uid = 0;
  std::string type;  // normal, shout, think
  std::string text;
};

// Keys are the manifest words. ReadCastAndLines rejects any other word, so the at() call in
// WriteText cannot throw.
const std::map<std::string, std::string> kBalloonTypes = {{"normal", "通常"}, {"shout", "怒声"}, {"think", "思案"}};

// Code points from U+10000 up become surrogate pairs. For example, U+1F600 leaves 0xF600, which
// gives 0xD83D then 0xDE00.
void AppendUtf16(Bytes& out, char32_t c) {
  auto unit = [&out](uint32_t u) {
    out.push_back(u & 0xFF);
    out.push_back((u >> 8) & 0xFF);
  };
  if (c < 0x10000) {
    unit(c);
  } else {
    c -= 0x10000;
    unit(0xD800 + (c >> 10));
    unit(0xDC00 + (c & 0x3FF));
  }
}

// UTF-8 (the manifest's encoding) to UTF-16LE; false on a malformed sequence.
bool AppendUtf8AsUtf16(Bytes& out, const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the continuation count: 110xxxxx needs 1, 1110xxxx needs
    // 2, 11110xxx needs 3, and any other non-ASCII lead is rejected.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // A sequence cut short at the end of the text is rejected.
    if (extra < 0 || i + extra >= text.size()) return false;
    // The mask keeps the lead byte's payload bits. For C3 A9 it is 0x03, and with 0x29 that
    // becomes 0xE9.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    AppendUtf16(out, c);
    i += extra + 1;
  }
  return true;
}

struct ScriptWriter {
  std::string text;
  // Every line ends in CR LF.
  void Line(const std::string& line) { text += line + "\r\n"; }
  void Key(const char* key, const std::string& value) { Line(std::string(key) + "\t= " + value); }
};

void WriteStand(ScriptWriter& w, const CastMember& who, const char* action, bool speaking, bool firstAppearance) {
  w.Line("<stand>");
  w.Key("uid", std::to_string(who.uid));
  if (action) w.Key("action", action);
  // Portrait, facing and position are sent only when a figure first appears. After that only uid,
  // speaking and any action are written.
  if (firstAppearance) w.Key("file", who.file);
  w.Key("speek", speaking ? "はい" : "いいえ");
  if (firstAppearance) w.Key("turn", who.turn ? "あり" : "なし");
  if (action) {
    w.Key("trans", "あり");
    // The slide direction follows the figure's facing.
    w.Key("slide", who.turn ? "60" : "-60");
  }
  if (firstAppearance) {
    w.Key("posX", std::to_string(who.posX));
    w.Key("posY", "0");
  }
  w.Line("</stand>");
}

// The balloon leans toward the speaker's side of the screen.
void WriteText(ScriptWriter& w, const CastMember& speaker, const Line& line) {
  w.Line("<text>");
  w.Key("type", kBalloonTypes.at(line.type));
  w.Key("turn", "なし");
  // Figures with posX below 200 get a balloon offset of +40, and the others get -40.
  w.Key("posX", speaker.posX < 200 ? "40" : "-40");
  w.Key("posY", "0");
  w.Line(line.text);
}

bool ReadCastAndLines(const AssetEntry& entry, std::vector<CastMember>& cast, std::vector<Line>& lines,
                      std::string& error) {
  for (const ManifestRow& row : entry.details) {
    const std::string where = "line " + std::to_string(row.line) + ": ";
    if (row.fields[0] == "cast") {
      CastMember who;
      // A cast row needs a numeric uid, a portrait and a numeric posX. The figure faces the other
      // way only if a fifth field is exactly "turn".
      if (!FieldInt(row.fields, 1, who.uid) || row.fields.size() < 4 || !FieldInt(row.fields, 3, who.posX)) {
        error = where + "cast needs: uid portrait posX [turn]";
        return false;
      }
      who.file = row.fields[2];
      who.turn = FieldOr(row.fields, 4, "") == "turn";
      cast.push_back(who);
    } else if (row.fields[0] == "say") {
      Line line;
      if (!FieldInt(row.fields, 1, line.uid) || row.fields.size() < 4 || !kBalloonTypes.count(row.fields[2])) {
        error = where + "say needs: uid normal|shout|think text";
        return false;
      }
      line.type = row.fields[2];
      line.text = row.fields[3];
      lines.push_back(line);
    } else {
      error = where + "a conversation takes 'cast' and 'say' rows";
      return false;
    }
  }
  if (cast.empty() || lines.empty()) {
    error = "a conversation needs at least one cast row and one say row";
    return false;
  }
  return true;
}

// With duplicate uids, the first cast row wins.
const CastMember* FindCast(const std::vector<CastMember>& cast, int uid) {
  for (const CastMember& who : cast) {
    if (who.uid == uid) return &who;
  }
  return nullptr;
}

}  // namespace

bool GenerateScript(const AssetEntry& entry, Bytes& out, std::string& error) {
  std::vector<CastMember> cast;
  std::vector<Line> lines;
  if (!ReadCastAndLines(entry, cast, lines, error)) return false;
  ScriptWriter w;
  // Each say row becomes one act. In the first act every figure enters, and in every act only the
  // speaker is marked as speaking.
  for (size_t i = 0; i < lines.size(); ++i) {
    const CastMember* speaker = FindCast(cast, lines[i].uid);
    if (!speaker) {
      error = "say names uid " + std::to_string(lines[i].uid) + ", which is not in the cast";
      return false;
    }
    w.Line("<act>");
    for (const CastMember& who : cast) {
      if (i == 0) {
        WriteStand(w, who, "登場", who.uid == speaker->uid, true);
      } else {
        WriteStand(w, who, nullptr, who.uid == speaker->uid, false);
      }
    }
    WriteText(w, *speaker, lines[i]);
    w.Line("</act>");
  }
  w.Line("<act>");
  // The closing act sends the exit action for every figure, and no one is speaking.
  for (const CastMember& who : cast) WriteStand(w, who, "退場", false, false);
  w.Line("</act>");
  w.Line("[EOF]");
  // The output starts with the little-endian byte-order mark. On a UTF-8 failure, out keeps
  // whatever was appended before it.
  out = {0xFF, 0xFE};
  if (!AppendUtf8AsUtf16(out, w.text)) {
    error = "the manifest text is not valid UTF-8";
    return false;
  }
  return true;
}
