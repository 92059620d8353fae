// A clean records state for each test: the program as start-up leaves it
// (default system data and rankings among it), a temporary save folder, a
// Steam client stand-in that is not running, and a live Arcade run on Normal
// with its first stage started.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/config.h"
#include "app/run_settings.h"
#include "app/save_folder.h"
#include "app/start_settings.h"
#include "platform/headless/headless_backend.h"
#include "platform/steam_client.h"
#include "play/formations.h"
#include "play/player.h"
#include "play/run_state.h"
#include "records/replay_file.h"
#include "records/result_screen.h"
#include "records/run_records.h"
#include "records/save_files.h"
#include "records/steam_services.h"
#include "records/trophies.h"
#include "support/file_bytes.h"
#include "support/play_lifetimes.h"
#include "support/temp_folder.h"

class RecordsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    gSaveDir = folder_.WidePath();
    mkdir((folder_.Path() + "/replay").c_str(), 0755);
    // No store client: the tests that want one start it (StartSteam).
    SteamStandIn::Reset();
    gSteam = nullptr;
    StartLiveRun(MODE_ARCADE, DIFFICULTY_NORMAL);
  }

  void TearDown() override {
    DeleteSteamServices();
    SteamStandIn::Reset();
    if (gTrophyPopup.active) FreeTrophyPopup();
    EmptySaveLists();  // no loaded entry outlives the test
    gSaveDir.clear();
  }

  // A live run in `mode` from stage 1, started as the menus start one, and
  // its first stage started.
  static void StartLiveRun(int mode, int difficulty) {
    StartRun(1, STYLE_ORTHODOX, difficulty, mode);
    StartFreshStage();
  }

  // The heroine's counts the tally reads.
  static void HeroineTally(int32_t small, int32_t big, int32_t burst, int32_t points, int32_t chain, int32_t bonus) {
    gPlayer.smallStars = small;
    gPlayer.bigStars = big;
    gPlayer.burstStars = burst;
    gPlayer.stageScore = points;
    gPlayer.maxChain = chain;
    gPlayer.bonusScore = bonus;
  }

  // Switches the client stand-in on and starts the services as start-up does.
  void StartSteam() {
    SteamStandIn::SetRunning(true);
    gSteam = new SteamServices();
    gSteam->initialised = 0;
    ASSERT_TRUE(gSteam->Initialize());
    for (int i = 0; i < 40; ++i) SteamAPI_RunCallbacks();  // stats and the board lookups arrive
  }

  std::string FilePath(const std::string& name) const { return folder_.Path() + "/" + name; }
  std::wstring GamePath(const std::string& name) const {
    return gSaveDir + L"\\" + std::wstring(name.begin(), name.end());
  }
  const std::string& Folder() const { return folder_.Path(); }

  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) { WriteFileBytes(path, bytes); }
  static std::vector<uint8_t> ReadBytes(const std::string& path) { return ReadFileBytes(path); }
  static bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  static int32_t ReadInt(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }
  static void PutInt(std::vector<uint8_t>* bytes, size_t offset, int32_t value) {
    if (bytes->size() < offset + 4) bytes->resize(offset + 4, 0);
    std::memcpy(bytes->data() + offset, &value, 4);
  }

 private:
  TempFolder folder_;
};

// The records with the program's announce texts, for tests that read what
// the notice bar tells.
class RecordsNoticeFixture : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    ResetAnnounce();
    LoadAnnounceTexts();
    SetDefaultConfig(&gConfig);
  }
  void TearDown() override {
    ResetAnnounce();
    RecordsFixture::TearDown();
  }
  static std::wstring NoticeText(const char* key) { return gAnnounce.texts.at(key); }
  // The notice of a failed save: its text, then the reason.
  static std::wstring NoticeText(const char* key, const std::string& reason) {
    return NoticeText(key) + L": " + std::wstring(reason.begin(), reason.end());
  }
};
