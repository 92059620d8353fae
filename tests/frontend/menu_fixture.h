// A menu scene driven frame by frame with the headless keyboard: the program
// as start-up leaves it (default configuration, key bindings and save data),
// a temporary save folder and working folder, sound-effect slots that report
// what played, and the announce texts.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/config.h"
#include "app/display.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/run_settings.h"
#include "app/save_folder.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "frontend/menu.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "play/formations.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "program/scene_table.h"
#include "records/replay_file.h"
#include "records/run_records.h"
#include "records/save_files.h"
#include "records/steam_services.h"
#include "records/trophies.h"
#include "support/file_bytes.h"
#include "support/play_lifetimes.h"
#include "support/recorded_draws.h"
#include "support/script_bytes.h"
#include "support/temp_folder.h"

// DirectInput codes of the default bindings.
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_ACCEPT = 44;  // Z: accept and shot
constexpr int KEY_CANCEL = 45;  // X
constexpr int KEY_PAUSE = 1;    // Esc

// A 24-bit picture of one grey.
inline std::vector<uint8_t> GreyBmp(int width, int height) {
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * static_cast<uint32_t>(height);
  std::vector<uint8_t> out = {'B', 'M'};
  auto put = [&out](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put(54 + dataBytes, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<uint32_t>(width), 4);
  put(static_cast<uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(dataBytes, 4);
  out.insert(out.end(), 16, 0);  // resolution and colour counts
  out.insert(out.end(), dataBytes, 0x80);
  return out;
}

// The announce bar shows the text of the key.
inline bool Announced(const char* key) {
  auto text = gAnnounce.texts.find(key);
  return text != gAnnounce.texts.end() && !text->second.empty() && gAnnounce.text == text->second;
}

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    // Pictures and scripts a test writes are found through the game's relative paths.
    previousFolder_ = GetWorkingFolder();
    SetWorkingFolder(assets_.WidePath());
    gSaveDir = folder_.WidePath();
    mkdir((folder_.Path() + "/replay").c_str(), 0755);
    gSteam = nullptr;
    for (int id = 0; id < SE_COUNT; ++id) gSeHandles[id] = 1000 + id;  // any handle: plays nothing
    OpenSeGates();
    LoadAnnounceTexts();
    // The menu sits above play, so the program reset leaves it to its own.
    ResetMenu();
    gLiveTexturesBefore = Headless().LiveTextures();
  }

  void TearDown() override {
    EndConversation();
    for (int id = 0; id < SE_COUNT; ++id) gSeHandles[id] = -1;
    EmptySaveLists();  // no loaded entry outlives the test
    gSaveDir.clear();
    HeadlessInput().ReleaseAllKeys();
    SetWorkingFolder(previousFolder_);
  }

  // A picture at a path relative to the working folder ("model/MENU/x.bmp").
  void WritePicture(const std::string& relativePath, int width, int height) {
    WritePicture(relativePath, GreyBmp(width, height));
  }
  void WritePicture(const std::string& relativePath, const std::vector<uint8_t>& bmp) {
    const std::string full = assets_.Path() + "/" + relativePath;
    ASSERT_EQ(std::system(("mkdir -p '" + full.substr(0, full.rfind('/')) + "'").c_str()), 0);
    WriteFileBytes(full, bmp);
  }

  // A conversation script "conv/<name>", UTF-16LE with a byte order mark.
  void WriteScript(const std::string& name, const std::wstring& text) {
    ASSERT_EQ(std::system(("mkdir -p '" + assets_.Path() + "/conv'").c_str()), 0);
    WriteFileBytes(assets_.Path() + "/conv/" + name, ScriptBytes(text));
  }

  // One pass of the scene loop as far as the menu sees it: the scene, then
  // the fade step; the sound gates reopen for the next frame.
  void Frame() {
    played_.clear();
    RunCurrentScene();
    for (int id = 0; id < SE_COUNT; ++id) {
      if (gSeReady[id] == 0) played_.insert(id);
    }
    StepFade();
    OpenSeGates();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Down for one frame, up for the next: the down frame reads KEY_PRESSED.
  void Press(int key) {
    HeadlessInput().SetKey(key, true);
    Frame();
    pressPlayed_ = played_;
    HeadlessInput().SetKey(key, false);
    Frame();
  }
  bool Played(int id) const { return pressPlayed_.count(id) != 0; }

  // The draws of one frame.
  std::vector<RecordedDraw> DrawnFrame() {
    Headless().ClearRecorded();
    Headless().SetRecording(true);
    Frame();
    Headless().SetRecording(false);
    std::vector<RecordedDraw> draws = Headless().Recorded();
    Headless().ClearRecorded();
    return draws;
  }

  // The 239 x 67 "STAGE n" captions of one frame: whether each is cut from the
  // menu sheet, its source rectangle's corner and its top-left screen corner.
  std::vector<std::vector<float>> StageCaptionsDrawn() {
    const int menuSheet = TextureOfHandle(gMenu.images.menuItem);
    std::vector<std::vector<float>> captions;
    for (const RecordedDraw& draw : DrawnFrame()) {
      const SpriteDraw& s = draw.sprite;
      if (draw.kind != RecordedDraw::Kind::Sprite || s.srcW != 239.0f || s.srcH != 67.0f) continue;
      captions.push_back({static_cast<float>(s.texture == menuSheet), s.srcX, s.srcY, s.cornerX[0], s.cornerY[0]});
    }
    return captions;
  }

  // Enters the menu scene as after the logos, and waits out the fade-in.
  void EnterMenu(int fromScene = SCENE_LOGO) {
    gSceneIndex = SCENE_MENU;
    gPrevSceneIndex = fromScene;
    gSceneInitRequest = 1;
    Frames(22);
  }

  // From the title to the main menu, past the carousel's input gate.
  void ToMainMenu() {
    EnterMenu();
    Press(KEY_ACCEPT);
    Frames(21);
  }

  // Moves the carousel to the item and accepts it.
  void ChooseMainItem(int item) {
    while (gMenu.mainCursor != item) Press(KEY_RIGHT);
    Press(KEY_ACCEPT);
  }

  void TypeLetter(int cell) {
    gMenu.letterCursor = cell;
    Press(KEY_ACCEPT);
  }

  std::string SavePath(const char* name) const { return folder_.Path() + "/" + name; }

  TempFolder folder_;  // the save folder
  TempFolder assets_;  // the working folder
  std::wstring previousFolder_;
  std::set<int> played_;
  std::set<int> pressPlayed_;
  int gLiveTexturesBefore = 0;
};
