// The Steam services: achievements for the trophies and the stage and total
// score leaderboards, with their tables.
#include "records/steam_services.h"

#include <cstring>

namespace {

// Row i is achievement i as the client names it, so the order must match the header's numbering:
// row 0 is the meta achievement, and rows 1..35 share their numbers with the trophies.
const char* const kAchievementNames[ACHIEVEMENT_COUNT] = {
    "ACH_ZULIS",           "ACH_CLEAR_ALL",        "ACH_CLEAR_ORTHODOX",   "ACH_CLEAR_AGGRESSIVE",
    "ACH_CLEAR_DEFENSIVE", "ACH_CLEAR_MANIAC",     "ACH_CLEAR_ALLHYPER",   "ACH_CLEAR_NOHYPER",
    "ACH_CLEAR_LIFEGUARD", "ACH_NOHIT_STAGE1",     "ACH_NOHIT_STAGE2",     "ACH_NOHIT_STAGE3",
    "ACH_NOHIT_STAGE4",    "ACH_NOHIT_STAGE5",     "ACH_ALLCHAIN_STAGE1",  "ACH_ALLCHAIN_STAGE2",
    "ACH_ALLCHAIN_STAGE3", "ACH_ALLCHAIN_STAGE4",  "ACH_ALLCHAIN_STAGE5",  "ACH_10000CHAIN",
    "ACH_RBITMASTER",      "ACH_RBITPOINTS",       "ACH_CLEAR_UNARMED",    "ACH_CLEAR_FORM_P0",
    "ACH_CLEAR_FORM_P1",   "ACH_CLEAR_FORM_P2",    "ACH_CLEAR_FORM_BASIC", "ACH_CLEAR_FORM_TWINS",
    "ACH_CLEAR_FORM_HIGH", "ACH_CLEAR_FORM_LOW",   "ACH_CLEAR_FORM_WIDE",  "ACH_CLEAR_FORM_CONTROL",
    "ACH_CLEAR_FORM_ROLL", "ACH_CLEAR_FORM_RAPID", "ACH_CLEAR_FORM_SLOW",  "ACH_CLEAR_FORM_DIRECT",
};

// Row 0 is the run total, and the stage boards follow at 1 + 4 x (stage - 1) + difficulty, so
// stage 3 with difficulty 2 gives 1 + 8 + 2 = 11, which is LEADERBOARD_STAGE3_HARD.
const char* const kLeaderboardNames[LEADERBOARD_COUNT] = {
    "LEADERBOARD_SCORE_TOTAL",  "LEADERBOARD_STAGE1_EASY", "LEADERBOARD_STAGE1_NORMAL", "LEADERBOARD_STAGE1_HARD",
    "LEADERBOARD_STAGE1_SUPER", "LEADERBOARD_STAGE2_EASY", "LEADERBOARD_STAGE2_NORMAL", "LEADERBOARD_STAGE2_HARD",
    "LEADERBOARD_STAGE2_SUPER", "LEADERBOARD_STAGE3_EASY", "LEADERBOARD_STAGE3_NORMAL", "LEADERBOARD_STAGE3_HARD",
    "LEADERBOARD_STAGE3_SUPER", "LEADERBOARD_STAGE4_EASY", "LEADERBOARD_STAGE4_NORMAL", "LEADERBOARD_STAGE4_HARD",
    "LEADERBOARD_STAGE4_SUPER", "LEADERBOARD_STAGE5_EASY", "LEADERBOARD_STAGE5_NORMAL", "LEADERBOARD_STAGE5_HARD",
    "LEADERBOARD_STAGE5_SUPER",
};

// Checks the client first, so SteamUser() is asked about the logon only while the client runs.
bool IsUserLoggedOn() { return SteamAPI_IsSteamRunning() && SteamUser()->BLoggedOn(); }

// Copies client text into a fixed field, cut at a UTF-8 character boundary
// and always terminated: the client's texts can be of any length.
template <size_t N>
void CopyClientText(char (&field)[N], const char* text) {
  size_t length = text ? std::strlen(text) : 0;
  // Backs up while the first byte left out is a UTF-8 continuation byte (10xxxxxx). With N = 4 and
  // text bytes 'a', 'b', 0xC3, 0xA9, length drops to 3, text[3] is 0xA9, so length becomes 2 and
  // only "ab" is copied.
  if (length > N - 1) {
    length = N - 1;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  if (length > 0) std::memcpy(field, text, length);
  field[length] = '\0';
}

}  // namespace

AchievementEntry gAchievementTable[ACHIEVEMENT_COUNT];
LeaderboardSlot gLeaderboardTable[LEADERBOARD_COUNT];

// ---- achievements ---------------------------------------------------------------

CSteamAchStats::CSteamAchStats()
    : gameId_(SteamUtils()->GetAppID()),
      achievements_(gAchievementTable),
      achievementCount_(ACHIEVEMENT_COUNT),
      stats_(nullptr),
      statCount_(0),
      statsReceived_(0),
      statsReceivedCallback_(this, &CSteamAchStats::OnStatsReceived),
      statsStoredCallback_(this, &CSteamAchStats::OnStatsStored),
      achievementStoredCallback_(this, &CSteamAchStats::OnAchievementStored) {
  for (int i = 0; i < achievementCount_; ++i) {
    // Each row starts unachieved with empty display texts, and OnStatsReceived fills them once the
    // client answers.
    achievements_[i] = AchievementEntry{i, kAchievementNames[i], {}, {}, 0};
  }
  // Without a logged-on user no stats are requested, statsReceived_ stays 0 and UnlockAchievement
  // refuses every award.
  if (IsUserLoggedOn()) SteamUserStats()->RequestCurrentStats();
  RequestGlobalValues();
}

CSteamAchStats::~CSteamAchStats() = default;  // the members unregister themselves

void CSteamAchStats::RequestGlobalValues() {
  if (!IsUserLoggedOn()) return;
  SteamAPICall_t call = SteamUserStats()->RequestGlobalStats(0);
  globalStatsResult_.Set(call, this, &CSteamAchStats::OnGlobalStatsReceived);
}

void CSteamAchStats::OnStatsReceived(UserStatsReceived_t* data) {
  // Answers for another game or failed requests leave the table and statsReceived_ as they were.
  if (data->gameId != gameId_ || data->result != STEAM_RESULT_OK) return;
  statsReceived_ = 1;
  for (int i = 0; i < achievementCount_; ++i) {
    AchievementEntry& entry = achievements_[i];
    bool achieved = false;
    // If the call fails, achieved keeps its false default and the row reads as unachieved.
    SteamUserStats()->GetAchievement(entry.apiName, &achieved);
    entry.achieved = achieved ? 1 : 0;
    CopyClientText(entry.name, SteamUserStats()->GetAchievementDisplayAttribute(entry.apiName, "name"));
    CopyClientText(entry.desc, SteamUserStats()->GetAchievementDisplayAttribute(entry.apiName, "desc"));
  }
}

void CSteamAchStats::OnStatsStored(UserStatsStored_t* data) {
  // The client refused part of what was stored: read back what it kept.
  if (data->result != STEAM_RESULT_INVALID_PARAM) return;
  // Built with this game's id and an OK result, so the filter in OnStatsReceived passes and every
  // row's flag and texts are read back from the client.
  UserStatsReceived_t again{gameId_, STEAM_RESULT_OK};
  OnStatsReceived(&again);
}

void CSteamAchStats::OnAchievementStored(UserAchievementStored_t*) {}

void CSteamAchStats::OnGlobalStatsReceived(GlobalStatsReceived_t*, bool) {}

bool CSteamAchStats::UnlockAchievement(const char* apiName, int index) {
  if (!SteamAPI_IsSteamRunning() || !statsReceived_) return false;
  // A row already marked achieved returns false, so SteamServices::UnlockAchievement also skips
  // its meta check.
  if (index < 0 || index >= achievementCount_ || achievements_[index].achieved) return false;
  SteamUserStats()->SetAchievement(apiName);
  if (!SteamUserStats()->StoreStats()) return false;  // left unachieved: a later award tries again
  // Set only after StoreStats accepted the request, and OnStatsStored may later overwrite it from
  // the client's copy.
  achievements_[index].achieved = 1;
  return true;
}

// ---- leaderboards ---------------------------------------------------------------

CSteamLeaderboards::CSteamLeaderboards()
    : boards_(gLeaderboardTable),
      boardCount_(LEADERBOARD_COUNT),
      findPending_(0),
      pendingRow_(-1),
      lookupFailed_(),
      downloaded_() {
  // Row i gets name i, and UploadBoardScore refuses a row until its lookup fills the handle.
  for (int i = 0; i < boardCount_; ++i) boards_[i] = LeaderboardSlot{i, kLeaderboardNames[i], 0};
  // Starts the lookup chain: each answer in OnBoardFound issues the next, so the boards resolve
  // one at a time.
  FindNextBoard();
}

CSteamLeaderboards::~CSteamLeaderboards() = default;

void CSteamLeaderboards::FindNextBoard() {
  // Only one lookup is in flight at a time, and OnBoardFound clears findPending_ when it answers.
  if (!SteamAPI_IsSteamRunning() || findPending_) return;
  int row = 0;
  while (row < boardCount_ && (boards_[row].handle != 0 || lookupFailed_[row])) ++row;
  // Every row has a handle or a failed lookup, so the chain is done.
  if (row == boardCount_) return;
  SteamAPICall_t call = SteamUserStats()->FindLeaderboard(boards_[row].name);
  // With no call issued, findPending_ stays 0, so a later FindNextBoard asks for the same row
  // again.
  if (call == 0) return;
  findResult_.Set(call, this, &CSteamLeaderboards::OnBoardFound);
  findPending_ = 1;
  pendingRow_ = row;
}

void CSteamLeaderboards::OnBoardFound(LeaderboardFindResult_t* data, bool ioFailure) {
  // Cleared first so the FindNextBoard at the end can issue the next lookup.
  findPending_ = 0;
  if (!data->found || ioFailure) return;  // the chain ends; boards not found stay 0
  const char* name = SteamUserStats()->GetLeaderboardName(data->board);
  for (int i = 0; i < boardCount_; ++i) {
    // Matched by the name the client returns, not by pendingRow_, so every row carrying that name
    // receives the handle.
    if (std::strcmp(name, boards_[i].name) == 0) boards_[i].handle = data->board;
  }
  // An answer under a name no row carries would otherwise ask for the same
  // board again and again.
  if (pendingRow_ >= 0 && boards_[pendingRow_].handle == 0) lookupFailed_[pendingRow_] = true;
  FindNextBoard();
}

bool CSteamLeaderboards::UploadBoardScore(int index, int32_t score) {
  if (!SteamAPI_IsSteamRunning() || index < 0 || index >= boardCount_ || boards_[index].handle == 0) return false;
  SteamAPICall_t call = SteamUserStats()->UploadLeaderboardScore(boards_[index].handle, STEAM_UPLOAD_KEEP_BEST, score,
                                                                 nullptr, 0);
  // True only means the upload was requested: OnScoreUploaded ignores the result, so a refused
  // score goes unnoticed here.
  uploadResult_.Set(call, this, &CSteamLeaderboards::OnScoreUploaded);
  return true;
}

void CSteamLeaderboards::OnScoreUploaded(LeaderboardScoreUploaded_t*, bool) {}

void CSteamLeaderboards::OnScoresDownloaded(LeaderboardScoresDownloaded_t*, bool) {}

// ---- the services record --------------------------------------------------------

bool SteamServices::Initialize() {
  // A second call returns true without creating new objects.
  if (initialised) return true;
  if (SteamAPI_IsSteamRunning() && SteamAPI_Init()) {
    achStats = new CSteamAchStats();
    leaderboards = new CSteamLeaderboards();
    initialised = 1;
    return true;
  }
  // The pointers are cleared and initialised stays 0, so every later report returns false at its
  // first check.
  achStats = nullptr;
  leaderboards = nullptr;
  return false;
}

bool SteamServices::UnlockAchievement(int index) {
  if (!initialised || !achStats || !IsUserLoggedOn() || index < 0 || index >= ACHIEVEMENT_COUNT) return false;
  // The Steam row index equals the trophy id, so that row's apiName names the achievement.
  if (!achStats->UnlockAchievement(gAchievementTable[index].apiName, index)) return false;
  bool allTrophies = true;
  // Starts at 1 to leave the meta row out: the meta is due only when all trophy rows 1..35 are
  // achieved.
  for (int i = 1; i < ACHIEVEMENT_COUNT; ++i) allTrophies = allTrophies && gAchievementTable[i].achieved;
  if (!gAchievementTable[ACHIEVEMENT_META].achieved && allTrophies) {
    // Its result is ignored, because the return value reports on the trophy just unlocked.
    // Unlocking 35 when 1..34 are set makes allTrophies true, and then row 0 is unlocked.
    achStats->UnlockAchievement(gAchievementTable[ACHIEVEMENT_META].apiName, ACHIEVEMENT_META);
  }
  return true;
}

bool IsSteamReportingAvailable() { return gSteam && gSteam->initialised && IsUserLoggedOn(); }

void DeleteSteamServices() {
  if (!gSteam) return;
  // The two objects exist only after a successful Initialize, while the record itself is deleted
  // either way.
  if (gSteam->initialised) {
    delete gSteam->achStats;
    delete gSteam->leaderboards;
  }
  delete gSteam;
  gSteam = nullptr;
}
