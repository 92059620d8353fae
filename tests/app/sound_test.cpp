/*
 * Runs the effect and music services against a headless audio backend inside a scratch game
 * folder. SetUp creates se and bgm folders under the fixture's home, makes that folder the working
 * folder and resets the music state. It then writes a minimal RIFF/WAVE header for every track
 * FindBgmTrack returns and every effect name, and restores the default config. TearDown switches
 * the working folder back. Tests call the play and request functions, move time forward with Frame
 * and read play counts, volumes and loop points from the backend record found through each handle.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/sound.h"
#include "app_fixture.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/stage2/stage2_sounds.h"
#include "stages/stage3/stage3_sounds.h"

namespace {

// A folder with every music and effect file as a tiny WAV, made the working
// folder for the test.
class SoundTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    previousFolder_ = GetWorkingFolder();
    const std::string root = Home() + "/game";
    // mkdir results are not checked; the SetWorkingFolder assertion below stops the test if the
    // root cannot be entered.
    mkdir(root.c_str(), 0755);
    mkdir((root + "/se").c_str(), 0755);
    mkdir((root + "/bgm").c_str(), 0755);
    ASSERT_TRUE(SetWorkingFolder(std::wstring(root.begin(), root.end())));
    // The music state is reset before any request, so each test starts from silence.
    ResetBgm();
    // Every track, the shared ones and the stages' (numbered without a gap).
    for (int id = 1; const BgmTrack* track = FindBgmTrack(id); ++id) WriteWave(L"bgm\\" + std::wstring(track->file));
    for (const wchar_t* name : kSeFiles) WriteWave(std::wstring(L"se\\") + name);
    // The later expectations rest on these defaults: effect level 3 and music level 5.
    SetDefaultConfig(&gConfig);
  }
  void TearDown() override { SetWorkingFolder(previousFolder_); }

  static void WriteWave(const std::wstring& gamePath) {
    // Twelve bytes: the RIFF tag, a chunk size of 4 and the WAVE tag, with no further chunks. The
    // loaders in these tests accept this as a sound.
    const uint8_t wave[12] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    ASSERT_TRUE(WriteFileReplacing(gamePath, wave, sizeof(wave)));
  }
  // Maps a game handle to the backend record. It returns null for -1 or for a handle already
  // released, so a freed sound can be told apart from a live one.
  static const HeadlessAudio::Sound* SoundOf(int handle) {
    HandleEntry* entry = FindHandle(handle, HandleKind::Sound);
    return entry ? HeadlessSound().Find(entry->backendId) : nullptr;
  }
  static int PlayCount(int id) {
    const HeadlessAudio::Sound* sound = SoundOf(gSeHandles[id]);
    // -1 marks a slot with no sound, which is not the same as a loaded sound played zero times.
    return sound ? sound->playCount : -1;
  }
  static int MusicVolume() {
    const HeadlessAudio::Sound* sound = SoundOf(gBgm.handle);
    return sound ? sound->volume : -1;
  }
  // One scene-loop pass of the sound services.
  static void Frame() {
    UpdateBgm();
    OpenSeGates();
  }

  // Every effect file written into se, common and stage alike. A name left out here would leave
  // its slot unloaded.
  static constexpr const wchar_t* kSeFiles[] = {L"se_ornwick_onepoint16.wav",
                                                L"se_ornwick_onepoint26.wav",
                                                L"botan_b13.wav",
                                                L"se_ornwick_onepoint28.wav",
                                                L"A5_06197.wav",
                                                L"shot.wav",
                                                L"tm2_shoot001.wav",
                                                L"fls.wav",
                                                L"bar.wav",
                                                L"dam.wav",
                                                L"get.wav",
                                                L"1up.wav",
                                                L"up.wav",
                                                L"dst.wav",
                                                L"tm2_bom000.wav",
                                                L"ta_ta_pa-n01.wav",
                                                L"web-beem.wav",
                                                L"ta_ta_pi01.wav",
                                                L"A5_03090.wav",
                                                L"alarm01（クロマリス）.wav",
                                                L"ta_ta_buyon01.wav",
                                                L"ani_fa_kaibutu_foot_b01.wav",
                                                L"A5_05165.wav",
                                                L"web-kirarinmoog2.wav"};
  // The working folder before SetUp, put back by TearDown.
  std::wstring previousFolder_;
};

TEST_F(SoundTest, AnEffectStartsAtMostOncePerFrame) {
  LoadCommonSe();
  // Slots 1 to 21 hold the common effects; slot 17 has no sound.
  for (int id = 1; id <= 21; ++id) {
    if (id == 17) continue;
    EXPECT_NE(gSeHandles[id], -1) << id;
  }
  // Two plays in one frame: the first starts the sound and closes its gate in gSeReady, so the
  // second is dropped until Frame() opens the gate again.
  PlaySe(SE_DECIDE);
  PlaySe(SE_DECIDE);
  EXPECT_EQ(PlayCount(SE_DECIDE), 1);
  EXPECT_EQ(gSeReady[SE_DECIDE], 0);
  Frame();
  PlaySe(SE_DECIDE);
  EXPECT_EQ(PlayCount(SE_DECIDE), 2);
  EXPECT_EQ(PlayCount(SE_CANCEL), 0);
}

TEST_F(SoundTest, CooldownHoldsOffRepeatsAndAPlainPlayClearsIt) {
  LoadCommonSe();
  // Cooldown 3 traced: frame 0 plays, and the calls in frames 1 and 2 are held off. After the
  // third Frame() the slot is free, so the next call plays.
  for (int frame = 0; frame < 3; ++frame) {
    PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);
    Frame();
  }
  EXPECT_EQ(PlayCount(SE_ENEMY_DESTROY), 1);
  PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);  // three frames later: free again
  EXPECT_EQ(PlayCount(SE_ENEMY_DESTROY), 2);
  Frame();
  PlaySe(SE_ENEMY_DESTROY);  // plays, and clears the cooldown
  EXPECT_EQ(PlayCount(SE_ENEMY_DESTROY), 3);
  EXPECT_EQ(gSeCooldown[SE_ENEMY_DESTROY], 0);
  Frame();
  // With the cooldown cleared, a cooldown play one Frame() later starts at once.
  PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);
  EXPECT_EQ(PlayCount(SE_ENEMY_DESTROY), 4);
}

TEST_F(SoundTest, VolumeZeroEmptySlotsAndMissingFilesPlayNothing) {
  gConfig.seVolume = 0;
  LoadCommonSe();
  PlaySe(SE_SHOT);
  EXPECT_EQ(PlayCount(SE_SHOT), 0);
  EXPECT_EQ(gSeReady[SE_SHOT], 1);  // no play call, the gate stays open
  gConfig.seVolume = 3;
  PlaySe(17);  // a slot without a sound
  EXPECT_EQ(gSeReady[17], 1);
  // Ids below 0 and at SE_COUNT fall outside the slot arrays; these calls only need to return.
  PlaySe(-1);
  PlaySe(SE_COUNT);
  // The path is relative to the working folder set in SetUp. Reloading then leaves SE_MISS empty,
  // and playing it leaves its gate open.
  EXPECT_EQ(std::remove("se/dam.wav"), 0);
  LoadCommonSe();
  EXPECT_EQ(gSeHandles[SE_MISS], -1);
  PlaySe(SE_MISS);
  EXPECT_EQ(gSeReady[SE_MISS], 1);
}

TEST_F(SoundTest, EffectVolumeFollowsTheLevel) {
  LoadCommonSe();
  EXPECT_EQ(SoundOf(gSeHandles[SE_SHOT])->volume, 76);  // level 3
  gConfig.seVolume = 10;
  ApplySeVolume();
  // Setting level 10 and reapplying updates sounds that are already loaded to 255. SE_STAR_GET was
  // loaded with 5 buffers.
  EXPECT_EQ(SoundOf(gSeHandles[SE_STAR_GET])->volume, 255);
  EXPECT_EQ(SoundOf(gSeHandles[SE_STAR_GET])->bufferCount, 5);
}

// Stage 1's effects, as its record lists them.
const SeFile kStageEffects[] = {{SE_S1_BOING, L"ta_ta_buyon01.wav", 2},
                                {SE_S1_FOOTSTEP, L"ani_fa_kaibutu_foot_b01.wav", 1},
                                {SE_STAGE_25, L"A5_05165.wav", 3},
                                {SE_S1_SPARKLE, L"web-kirarinmoog2.wav", 1}};

TEST_F(SoundTest, StageEffectsLoadAndAreReleased) {
  LoadCommonSe();
  LoadStageSe(kStageEffects);
  // The four entries fill slots 23 to 26; slot 27 has no entry and stays empty.
  for (int id = 23; id <= 26; ++id) EXPECT_NE(gSeHandles[id], -1) << id;
  EXPECT_EQ(gSeHandles[27], -1);
  // The third SeFile field sets the buffer count.
  EXPECT_EQ(SoundOf(gSeHandles[SE_STAGE_25])->bufferCount, 3);
  EXPECT_EQ(SoundOf(gSeHandles[SE_STAGE_25])->volume, 76) << "the volume is applied";
  // The live count is taken before loads that must add nothing: an empty list, and slots -1 and
  // SE_COUNT, which are skipped.
  const int live = HeadlessSound().LiveSounds();
  LoadStageSe({});
  const SeFile kBadSlots[] = {{-1, L"shot.wav", 1}, {SE_COUNT, L"shot.wav", 1}};
  LoadStageSe(kBadSlots);
  EXPECT_EQ(HeadlessSound().LiveSounds(), live) << "no slot, no sound";
  const int handle = gSeHandles[SE_S1_BOING];
  LoadStageSe(kStageEffects);  // loading twice keeps one sound per slot
  // Reloading a slot releases its earlier handle.
  EXPECT_EQ(FindHandle(handle, HandleKind::Sound), nullptr);
  FreeStageSe();
  // FreeStageSe clears every stage slot from 23 to 57 and leaves the common effects loaded.
  for (int id = 23; id <= 57; ++id) EXPECT_EQ(gSeHandles[id], -1) << id;
  EXPECT_NE(gSeHandles[SE_DECIDE], -1);
}

TEST_F(SoundTest, MusicFromSilenceStartsAtOnceLoopedFromItsLoopPoint) {
  // From silence there is nothing to fade out, so one Frame() loads and plays the track at full
  // fade, 128.
  RequestBgm(BGM_STAGE1, BGM_FLAG_LOOP);
  Frame();
  EXPECT_EQ(gBgm.current, BGM_STAGE1);
  const HeadlessAudio::Sound* sound = SoundOf(gBgm.handle);
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->playing);
  EXPECT_TRUE(sound->loop);
  EXPECT_EQ(sound->loopStart, 523776);
  EXPECT_EQ(sound->volume, 96);  // level 5: 24 x 4
  EXPECT_EQ(gBgm.fade, 128);
}

TEST_F(SoundTest, TrackChangeFadesOverOneHundredTwentyEightFrames) {
  RequestBgm(BGM_STAGE1, BGM_FLAG_LOOP);
  Frame();
  const int oldHandle = gBgm.handle;
  RequestBgm(BGM_BOSS1, BGM_FLAG_LOOP);
  int lastVolume = MusicVolume();
  // The old track fades through frames 1 to 127. Its volume after frame f is (128 − f) / 32 × 24,
  // truncated: frame 64 gives 48 and frame 127 gives 0.
  for (int frame = 1; frame < 128; ++frame) {
    Frame();
    ASSERT_EQ(gBgm.current, BGM_STAGE1) << frame;
    EXPECT_EQ(MusicVolume(), static_cast<int>((128 - frame) * 0.03125 * 24)) << frame;
    EXPECT_LE(MusicVolume(), lastVolume);
    lastVolume = MusicVolume();
  }
  // The 128th Frame() releases the old track and loads the new one with its own loop point.
  Frame();
  EXPECT_EQ(gBgm.current, BGM_BOSS1);
  EXPECT_EQ(FindHandle(oldHandle, HandleKind::Sound), nullptr);
  EXPECT_EQ(SoundOf(gBgm.handle)->loopStart, 598912);
}

TEST_F(SoundTest, OncePlayedTracksAndLoopsWithoutAPoint) {
  // Flags 0 plays the track once: no loop, and a loop point of -1.
  RequestBgm(BGM_STAGE_CLEAR, 0);
  Frame();
  EXPECT_FALSE(SoundOf(gBgm.handle)->loop);
  EXPECT_EQ(SoundOf(gBgm.handle)->loopStart, -1);
  gBgm.current = 0;  // restart into a looped track that has no loop point
  RequestBgm(BGM_TITLE, BGM_FLAG_LOOP);
  Frame();
  EXPECT_EQ(gBgm.current, BGM_TITLE);
  EXPECT_TRUE(SoundOf(gBgm.handle)->loop);
  EXPECT_EQ(SoundOf(gBgm.handle)->loopStart, -1);  // restarts from its beginning
}

TEST_F(SoundTest, RequestsForThePlayingTrackDoNothingUnlessTheyRestart) {
  RequestBgm(BGM_STAGE2, BGM_FLAG_LOOP);
  Frame();
  const int handle = gBgm.handle;
  // The same track with the same flags while it plays: nothing is reloaded.
  RequestBgm(BGM_STAGE2, BGM_FLAG_LOOP);
  Frame();
  EXPECT_EQ(gBgm.handle, handle);
  // BGM_FLAG_RESTART clears gBgm.current at once. As from silence, the reload then comes on the
  // next Frame() instead of after a full fade.
  RequestBgm(BGM_STAGE2, BGM_FLAG_RESTART | BGM_FLAG_LOOP);
  EXPECT_EQ(gBgm.current, 0);
  Frame();  // one frame of fade, then the reload
  EXPECT_EQ(gBgm.current, BGM_STAGE2);
  EXPECT_NE(gBgm.handle, handle);
  EXPECT_EQ(SoundOf(gBgm.handle)->playCount, 1);
  EXPECT_EQ(MusicVolume(), 96);
}

TEST_F(SoundTest, SilenceFadesOutAndReleasesTheTrack) {
  RequestBgm(BGM_BOSS3, BGM_FLAG_LOOP);
  Frame();
  RequestBgm(BGM_NONE, 0);
  // The handle survives 127 frames of fade; the 128th releases it and leaves no live sound.
  for (int frame = 0; frame < 127; ++frame) Frame();
  EXPECT_NE(gBgm.handle, -1);
  Frame();
  EXPECT_EQ(gBgm.current, BGM_NONE);
  EXPECT_EQ(gBgm.handle, -1);
  EXPECT_EQ(HeadlessSound().LiveSounds(), 0);
}

TEST_F(SoundTest, MusicLevelsAboveTheScaleKeepTheirOrder) {
  // Music volume for levels 0 to 10. Up to level 4 the steps are 16; after that they grow larger,
  // reaching 1020, but the values still rise at every level.
  const int expected[11] = {0, 16, 32, 48, 64, 96, 128, 192, 256, 512, 1020};
  for (int level = 0; level <= 10; ++level) {
    gConfig.bgmVolume = static_cast<uint8_t>(level);
    RequestBgm(BGM_RECORDS, BGM_FLAG_RESTART | BGM_FLAG_LOOP);
    Frame();
    EXPECT_EQ(MusicVolume(), expected[level]) << level;
    // Reapplying the level must give the same value as the load did.
    ApplyBgmVolume();
    EXPECT_EQ(MusicVolume(), expected[level]) << level;
  }
}

TEST_F(SoundTest, ComingBackToThePlayingTrackMidFadeRestoresItsLevel) {
  RequestBgm(BGM_TITLE, BGM_FLAG_LOOP);
  Frame();
  RequestBgm(BGM_SETUP, BGM_FLAG_LOOP);
  // After 40 frames of fading towards BGM_SETUP, asking for the playing track again turns the fade
  // back up. Another 40 frames bring it to the full 128 with no switch.
  for (int frame = 0; frame < 40; ++frame) Frame();
  EXPECT_LT(MusicVolume(), 96);
  RequestBgm(BGM_TITLE, BGM_FLAG_LOOP);
  for (int frame = 0; frame < 40; ++frame) Frame();
  EXPECT_EQ(gBgm.fade, 128);
  EXPECT_EQ(MusicVolume(), 96);
  EXPECT_EQ(gBgm.current, BGM_TITLE);
}

TEST_F(SoundTest, MissingMusicFileLeavesSilenceAndLaterRequestsWork) {
  // With BGM_BOSS2's file gone, the request still becomes current but has no handle. A later
  // request starts from that silence.
  EXPECT_EQ(std::remove("bgm/loop_52.wav"), 0);
  RequestBgm(BGM_BOSS2, BGM_FLAG_LOOP);
  Frame();
  EXPECT_EQ(gBgm.current, BGM_BOSS2);
  EXPECT_EQ(gBgm.handle, -1);
  RequestBgm(BGM_BOSS3, BGM_FLAG_LOOP);
  for (int frame = 0; frame < 128; ++frame) Frame();
  EXPECT_EQ(gBgm.current, BGM_BOSS3);
  EXPECT_NE(gBgm.handle, -1);
}

TEST_F(SoundTest, ShutdownReleasesEveryEffectAndTheMusic) {
  LoadCommonSe();
  LoadStageSe(kStageEffects);
  RequestBgm(BGM_STAGE1, BGM_FLAG_LOOP);
  Frame();
  // Frees the common effects, the stage effects and the music in one call.
  FreeAllSound();
  EXPECT_EQ(HeadlessSound().LiveSounds(), 0);
  EXPECT_EQ(gBgm.handle, -1);
  for (int id = 0; id < SE_COUNT; ++id) EXPECT_EQ(gSeHandles[id], -1);
}

}  // namespace
