/*
 * Tests SteamServices against client behaviour scripted through SteamStandIn: start-up, reading
 * stats, the chained leaderboard lookups, unlocking achievements, uploading scores and shutdown.
 * Tests either call StartSteam, or create gSteam by hand, clear its initialised flag and call
 * Initialize. Client answers arrive only when SteamAPI_RunCallbacks is pumped. Results are read
 * back from the services' own tables, gAchievementTable and gLeaderboardTable, and from what
 * SteamStandIn recorded.
 */
#include "records_fixture.h"

namespace {

class SteamServicesTest : public RecordsFixture {
 protected:
  // True when every achievement from index 1 on is marked achieved. Index 0 is left out; the
  // meta-achievement test checks it separately.
  static bool AllTrophiesAchieved() {
    for (int i = 1; i < ACHIEVEMENT_COUNT; ++i) {
      if (!gAchievementTable[i].achieved) return false;
    }
    return true;
  }
};

TEST_F(SteamServicesTest, WithoutTheClientNothingIsInitialisedAndEveryReportFails) {
  gSteam = new SteamServices();
  gSteam->initialised = 0;
  // Without a running client, Initialize fails and creates neither the stats object nor the
  // leaderboards object.
  EXPECT_FALSE(gSteam->Initialize());
  EXPECT_EQ(gSteam->initialised, 0);
  EXPECT_EQ(gSteam->achStats, nullptr);
  EXPECT_EQ(gSteam->leaderboards, nullptr);
  EXPECT_FALSE(gSteam->UnlockAchievement(1));
  EXPECT_FALSE(IsSteamReportingAvailable());
  // Pumping callbacks with no services in place changes nothing.
  SteamAPI_RunCallbacks();
  EXPECT_TRUE(SteamStandIn::UnlockedAchievements().empty());
  EXPECT_TRUE(SteamStandIn::BoardLookups().empty());
}

TEST_F(SteamServicesTest, ClientThatFailsToStartLeavesTheServicesOff) {
  // The client is running, but its start-up fails.
  SteamStandIn::SetRunning(true);
  SteamStandIn::SetInitSucceeds(false);
  gSteam = new SteamServices();
  gSteam->initialised = 0;
  EXPECT_FALSE(gSteam->Initialize());
  EXPECT_FALSE(IsSteamReportingAvailable());
}

TEST_F(SteamServicesTest, StartUpReadsTheStatsAndFindsEveryBoardInTurn) {
  SteamStandIn::SetAchievedBefore("ACH_CLEAR_ALL");
  SteamStandIn::SetDisplayAttribute("ACH_CLEAR_ALL", "name", "All clear");
  SteamStandIn::SetRunning(true);
  gSteam = new SteamServices();
  gSteam->initialised = 0;
  ASSERT_TRUE(gSteam->Initialize());
  EXPECT_FALSE(gSteam->achStats->StatsReceived());     // answers come only with the pump
  EXPECT_EQ(SteamStandIn::BoardLookups().size(), 1u);  // one lookup at a time
  // Thirty pumps are enough for the stats reply and all 21 lookups, since each lookup is sent only
  // after the previous one is answered.
  for (int i = 0; i < 30; ++i) SteamAPI_RunCallbacks();
  EXPECT_TRUE(gSteam->achStats->StatsReceived());
  // Row 1 takes the achieved flag and name the client already held; row 2 was never achieved.
  EXPECT_EQ(gAchievementTable[1].achieved, 1);
  EXPECT_STREQ(gAchievementTable[1].name, "All clear");
  EXPECT_EQ(gAchievementTable[2].achieved, 0);
  ASSERT_EQ(SteamStandIn::BoardLookups().size(), 21u);
  for (int i = 0; i < LEADERBOARD_COUNT; ++i) {
    EXPECT_EQ(SteamStandIn::BoardLookups()[i], gLeaderboardTable[i].name);
    EXPECT_NE(gLeaderboardTable[i].handle, 0u) << gLeaderboardTable[i].name;
  }
  EXPECT_STREQ(gLeaderboardTable[6].name, "LEADERBOARD_STAGE2_NORMAL");
}

TEST_F(SteamServicesTest, LastTrophyAlsoUnlocksTheMetaAchievement) {
  StartSteam();
  // Unlocking 1 to 34 succeeds each time without triggering the meta achievement.
  for (int i = 1; i <= 34; ++i) ASSERT_TRUE(gSteam->UnlockAchievement(i));
  EXPECT_FALSE(SteamStandIn::IsAchieved("ACH_ZULIS"));
  // Unlocking 35 completes the set, so the meta achievement is stored too and row 0 is marked.
  EXPECT_TRUE(gSteam->UnlockAchievement(35));
  EXPECT_TRUE(SteamStandIn::IsAchieved("ACH_CLEAR_FORM_DIRECT"));
  EXPECT_TRUE(SteamStandIn::IsAchieved("ACH_ZULIS"));
  EXPECT_TRUE(AllTrophiesAchieved());
  EXPECT_EQ(gAchievementTable[0].achieved, 1);
  EXPECT_FALSE(gSteam->UnlockAchievement(35));  // already achieved: not stored again
  // Ids outside 1..35, such as 36 and -1, are refused.
  EXPECT_FALSE(gSteam->UnlockAchievement(36));
  EXPECT_FALSE(gSteam->UnlockAchievement(-1));
}

TEST_F(SteamServicesTest, UnlockBeforeTheStatsArriveIsLost) {
  SteamStandIn::SetRunning(true);
  gSteam = new SteamServices();
  gSteam->initialised = 0;
  ASSERT_TRUE(gSteam->Initialize());
  // An unlock before the stats reply is refused and not queued. After pumping, the client still
  // has nothing and no store was made.
  EXPECT_FALSE(gSteam->UnlockAchievement(9));
  for (int i = 0; i < 30; ++i) SteamAPI_RunCallbacks();
  EXPECT_FALSE(SteamStandIn::IsAchieved("ACH_NOHIT_STAGE1"));
  EXPECT_EQ(SteamStandIn::StoreStatsCount(), 0);
  EXPECT_TRUE(gSteam->UnlockAchievement(9));  // awarded again later, it goes through
  EXPECT_TRUE(SteamStandIn::IsAchieved("ACH_NOHIT_STAGE1"));
}

TEST_F(SteamServicesTest, FailedStoreLeavesTheRowForALaterTry) {
  StartSteam();
  SteamStandIn::SetStoreStatsSucceeds(false);
  // A failed store returns false and leaves the row unset, so a repeat call tries again.
  EXPECT_FALSE(gSteam->UnlockAchievement(19));
  EXPECT_EQ(gAchievementTable[19].achieved, 0);
  SteamStandIn::SetStoreStatsSucceeds(true);
  EXPECT_TRUE(gSteam->UnlockAchievement(19));
  EXPECT_TRUE(SteamStandIn::IsAchieved("ACH_10000CHAIN"));
}

TEST_F(SteamServicesTest, RefusedStoreReadsBackWhatTheClientKept) {
  StartSteam();
  SteamStandIn::SetStoreResult(STEAM_RESULT_INVALID_PARAM);
  SteamStandIn::SetAchievedBefore("ACH_RBITMASTER");  // the client's own record changed meanwhile
  // The call reports success, but row 20 changes only once the refused store's reply is pumped.
  // The table is then read back from the client.
  EXPECT_TRUE(gSteam->UnlockAchievement(3));
  EXPECT_EQ(gAchievementTable[20].achieved, 0);
  SteamAPI_RunCallbacks();
  EXPECT_EQ(gAchievementTable[20].achieved, 1);
  EXPECT_EQ(gAchievementTable[3].achieved, 1);
}

TEST_F(SteamServicesTest, NotLoggedOnReportsNothing) {
  SteamStandIn::SetLoggedOn(false);
  StartSteam();
  EXPECT_FALSE(IsSteamReportingAvailable());
  EXPECT_FALSE(gSteam->UnlockAchievement(1));
  EXPECT_TRUE(SteamStandIn::UnlockedAchievements().empty());
}

TEST_F(SteamServicesTest, ClientTextIsCutAtACharacterBoundary) {
  std::string longName;
  for (int i = 0; i < 100; ++i) longName += "\xE3\x81\x82";  // 300 bytes of three-byte letters
  SteamStandIn::SetDisplayAttribute("ACH_CLEAR_ALL", "name", longName);
  SteamStandIn::SetDisplayAttribute("ACH_CLEAR_ALL", "desc", std::string(1000, 'd'));
  StartSteam();
  EXPECT_EQ(std::strlen(gAchievementTable[1].name), 126u);  // 42 whole letters fit in 127 bytes
  // The plain single-byte description is cut at 255 bytes.
  EXPECT_EQ(std::strlen(gAchievementTable[1].desc), 255u);
}

TEST_F(SteamServicesTest, UploadsGoOnlyToBoardsThatWereFound) {
  // Stage 3 Easy is board 9: 1 + 4 x 2 + 0.
  SteamStandIn::SetBoardMissing("LEADERBOARD_STAGE3_EASY", true);
  StartSteam();
  // The lookup chain stops at the missing board; the boards after it stay unknown.
  EXPECT_EQ(SteamStandIn::BoardLookups().size(), 10u);
  EXPECT_EQ(gLeaderboardTable[8].handle != 0, true);
  EXPECT_EQ(gLeaderboardTable[9].handle, 0u);
  // Board 2 has a handle. Boards 9 and 20 have none and 21 is out of range, so only this first
  // upload is sent.
  EXPECT_TRUE(gSteam->leaderboards->UploadBoardScore(2, 12345));
  EXPECT_FALSE(gSteam->leaderboards->UploadBoardScore(9, 1));
  EXPECT_FALSE(gSteam->leaderboards->UploadBoardScore(20, 1));
  EXPECT_FALSE(gSteam->leaderboards->UploadBoardScore(21, 1));
  ASSERT_EQ(SteamStandIn::Uploads().size(), 1u);
  EXPECT_EQ(SteamStandIn::Uploads()[0].board, "LEADERBOARD_STAGE1_NORMAL");
  EXPECT_EQ(SteamStandIn::Uploads()[0].score, 12345);
  EXPECT_EQ(SteamStandIn::Uploads()[0].method, STEAM_UPLOAD_KEEP_BEST);
}

TEST_F(SteamServicesTest, BoardAnsweredUnderAnotherNameDoesNotStallTheLookups) {
  // Board 3 is answered under another name. Its handle stays 0, but the lookup of board 4 still
  // follows.
  SteamStandIn::SetBoardReportedName("LEADERBOARD_STAGE1_HARD", "SOMETHING_ELSE");
  StartSteam();
  EXPECT_EQ(SteamStandIn::BoardLookups().size(), 21u);  // each board asked once
  EXPECT_EQ(gLeaderboardTable[3].handle, 0u);
  EXPECT_NE(gLeaderboardTable[4].handle, 0u);
}

TEST_F(SteamServicesTest, ShutdownUnregistersEveryCallbackAndCallResult) {
  int before = SteamStandIn::RegisteredCallbackCount();
  StartSteam();
  gSteam->leaderboards->UploadBoardScore(1, 5);  // leaves a call result pending
  // The services register three callbacks, and the upload leaves a call result pending.
  EXPECT_EQ(SteamStandIn::RegisteredCallbackCount(), before + 3);
  EXPECT_GT(SteamStandIn::PendingCallResultCount(), 0);
  // Deleting the services clears gSteam and must unregister everything, so the last pump delivers
  // nothing.
  DeleteSteamServices();
  SteamAPI_Shutdown();
  EXPECT_EQ(gSteam, nullptr);
  EXPECT_EQ(SteamStandIn::RegisteredCallbackCount(), before);
  EXPECT_EQ(SteamStandIn::PendingCallResultCount(), 0);
  SteamAPI_RunCallbacks();  // nothing left to deliver into freed objects
}

}  // namespace
