// Achievements and leaderboards through the Steam client. Without the client
// nothing is initialised and every report returns false at once; the game
// runs the same otherwise.
#pragma once

#include <cstdint>

#include "platform/steam_client.h"

constexpr int ACHIEVEMENT_COUNT = 36;  // row 0 is the meta achievement, 1..35 the trophies
constexpr int ACHIEVEMENT_META = 0;
constexpr int LEADERBOARD_COUNT = 21;  // row 0 the run total, 1 + 4 x (stage - 1) + difficulty
constexpr int LEADERBOARD_TOTAL = 0;

struct AchievementEntry {
  int32_t id;
  const char* apiName;
  char name[128];
  char desc[256];
  uint8_t achieved;
};

struct LeaderboardSlot {
  int32_t index;
  const char* name;
  SteamLeaderboard_t handle;  // 0 until found
};

extern AchievementEntry gAchievementTable[ACHIEVEMENT_COUNT];
extern LeaderboardSlot gLeaderboardTable[LEADERBOARD_COUNT];

class CSteamAchStats {
 public:
  CSteamAchStats();
  ~CSteamAchStats();
  CSteamAchStats(const CSteamAchStats&) = delete;
  CSteamAchStats& operator=(const CSteamAchStats&) = delete;

  bool UnlockAchievement(const char* apiName, int index);
  void RequestGlobalValues();
  bool StatsReceived() const { return statsReceived_ != 0; }

  void OnStatsReceived(UserStatsReceived_t* data);
  void OnStatsStored(UserStatsStored_t* data);
  void OnAchievementStored(UserAchievementStored_t* data);
  void OnGlobalStatsReceived(GlobalStatsReceived_t* data, bool ioFailure);

 private:
  SteamGameId_t gameId_;
  AchievementEntry* achievements_;
  int achievementCount_;
  void* stats_;  // the game keeps no statistics of its own
  int statCount_;
  uint8_t statsReceived_;
  CCallback<CSteamAchStats, UserStatsReceived_t> statsReceivedCallback_;
  CCallback<CSteamAchStats, UserStatsStored_t> statsStoredCallback_;
  CCallback<CSteamAchStats, UserAchievementStored_t> achievementStoredCallback_;
  CCallResult<CSteamAchStats, GlobalStatsReceived_t> globalStatsResult_;
};

class CSteamLeaderboards {
 public:
  CSteamLeaderboards();
  ~CSteamLeaderboards();
  CSteamLeaderboards(const CSteamLeaderboards&) = delete;
  CSteamLeaderboards& operator=(const CSteamLeaderboards&) = delete;

  bool UploadBoardScore(int index, int32_t score);
  void FindNextBoard();

  void OnBoardFound(LeaderboardFindResult_t* data, bool ioFailure);
  void OnScoreUploaded(LeaderboardScoreUploaded_t* data, bool ioFailure);
  void OnScoresDownloaded(LeaderboardScoresDownloaded_t* data, bool ioFailure);

 private:
  struct DownloadedScore {
    uint64_t user;
    int32_t rank;
    int32_t score;
  };
  LeaderboardSlot* boards_;
  int boardCount_;
  int32_t findPending_;
  int32_t pendingRow_;                    // the row whose lookup is under way
  bool lookupFailed_[LEADERBOARD_COUNT];  // answered under a name no row carries
  DownloadedScore downloaded_[LEADERBOARD_COUNT];
  CCallResult<CSteamLeaderboards, LeaderboardFindResult_t> findResult_;
  CCallResult<CSteamLeaderboards, LeaderboardScoreUploaded_t> uploadResult_;
  CCallResult<CSteamLeaderboards, LeaderboardScoresDownloaded_t> downloadResult_;
};

struct SteamServices {
  uint8_t initialised;
  CSteamAchStats* achStats;
  CSteamLeaderboards* leaderboards;

  bool Initialize();
  bool UnlockAchievement(int index);
};

extern SteamServices* gSteam;

// True when achievements and uploads can reach the client now: the services
// are initialised, the client runs and the user is logged on.
bool IsSteamReportingAvailable();
// Shutdown: deletes both Steam objects (their destructors unregister every
// callback and call result) and the record, leaving gSteam null.
void DeleteSteamServices();
