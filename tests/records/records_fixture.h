// A clean records state for each test: headless backends, a temporary save
// folder, the formation table, default system data and rankings, a Steam
// client stand-in that is not running, and the run state of a live Arcade
// run on Normal.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
#include "support/temp_folder.h"

class RecordsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackends();
    gSaveDir = folder_.WidePath();
    mkdir((folder_.Path() + "/replay").c_str(), 0755);
    ResetStartSettings();
    ResetSaveData();
    ResetTrophyPopup();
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

  // What the run start leaves for a live run: settings, run record, empty input.
  void StartLiveRun(int mode, int difficulty) {
    ResetRunRecords();
    gRunSettings.mode = mode;
    gRunSettings.playMode = PLAY_LIVE;
    gRunSettings.difficulty = difficulty;
    gRunSettings.startStage = 1;
    gRunSettings.style = STYLE_ORTHODOX;
    const int32_t name[NAME_LENGTH] = {25, 20, 11, 8, 50, 50, 50};  // "ZULI"
    std::memcpy(gRunSettings.name, name, sizeof(name));
    gRunSettings.formations[0] = 1;
    gRunSettings.formations[1] = 2;
    gRunSettings.formations[2] = 4;
    gRunGameMode = mode;
    gPlayMode = PLAY_LIVE;
    gDifficulty = difficulty;
    gStageIndex = 1;
    gStageFrame = 0;
    gEndReason = END_NONE;
    gReplayHeader.valid = 1;
    gReplayHeader.version = REPLAY_VERSION;
    std::memcpy(gReplayHeader.name, name, sizeof(name));
    std::memcpy(gReplayHeader.formations, gRunSettings.formations, sizeof(gReplayHeader.formations));
    gReplayHeader.mode = mode;
    gReplayHeader.difficulty = difficulty;
    gReplayHeader.style = STYLE_ORTHODOX;
    ResetStageStartStates(gReplayHeader.stages);
    gPlayer = Player{};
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
