// The Steam client as the game reaches it: the flat start-up and callback
// functions, the user, utility and user-statistics interfaces, and the
// callback and call-result templates.
//
// This build carries a stand-in for the client. It reports "not running"
// unless a test switches it on (SteamStandIn::SetRunning), records what the
// game reports (achievements, stored stats, leaderboard uploads) and answers
// requests through callbacks and call results that are delivered only inside
// SteamAPI_RunCallbacks, on the caller's thread, as the real client does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using SteamAPICall_t = uint64_t;      // 0 = no call was made
using SteamLeaderboard_t = uint64_t;  // 0 = no board
using SteamGameId_t = uint64_t;

constexpr int STEAM_RESULT_OK = 1;
constexpr int STEAM_RESULT_FAIL = 2;
constexpr int STEAM_RESULT_INVALID_PARAM = 8;

// Upload methods of UploadLeaderboardScore.
constexpr int STEAM_UPLOAD_KEEP_BEST = 1;
constexpr int STEAM_UPLOAD_FORCE_UPDATE = 2;

// ---- callback structures ------------------------------------------------------
// Each carries the number it is registered under.
struct UserStatsReceived_t {
  static constexpr int kCallbackId = 1101;
  SteamGameId_t gameId;
  int result;
};
struct UserStatsStored_t {
  static constexpr int kCallbackId = 1102;
  SteamGameId_t gameId;
  int result;
};
struct UserAchievementStored_t {
  static constexpr int kCallbackId = 1103;
  SteamGameId_t gameId;
  char achievementName[128];
};
struct LeaderboardFindResult_t {
  static constexpr int kCallbackId = 1104;
  SteamLeaderboard_t board;
  uint8_t found;
};
struct LeaderboardScoresDownloaded_t {
  static constexpr int kCallbackId = 1105;
  SteamLeaderboard_t board;
  int entryCount;
};
struct LeaderboardScoreUploaded_t {
  static constexpr int kCallbackId = 1106;
  uint8_t success;
  SteamLeaderboard_t board;
  int32_t score;
  uint8_t scoreChanged;
};
struct GlobalStatsReceived_t {
  static constexpr int kCallbackId = 1112;
  SteamGameId_t gameId;
  int result;
};

// ---- flat functions -------------------------------------------------------------
bool SteamAPI_Init();
bool SteamAPI_IsSteamRunning();
void SteamAPI_RunCallbacks();
void SteamAPI_Shutdown();

// What every callback and call result is derived from: the client calls Run
// with the structure of the callback number it was registered under.
class CCallbackBase {
 public:
  virtual ~CCallbackBase() = default;
  virtual void Run(const void* data, bool ioFailure, SteamAPICall_t call) = 0;
  int CallbackId() const { return callbackId_; }

 protected:
  int callbackId_ = 0;
};

void SteamAPI_RegisterCallback(CCallbackBase* callback, int callbackId);
void SteamAPI_UnregisterCallback(CCallbackBase* callback);
void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call);
void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call);

// A callback bound to a member function of an object; registered for its
// lifetime.
template <class Owner, class Param>
class CCallback : public CCallbackBase {
 public:
  using Handler = void (Owner::*)(Param*);
  CCallback(Owner* owner, Handler handler) : owner_(owner), handler_(handler) {
    callbackId_ = Param::kCallbackId;
    SteamAPI_RegisterCallback(this, Param::kCallbackId);
  }
  ~CCallback() override { SteamAPI_UnregisterCallback(this); }
  CCallback(const CCallback&) = delete;
  CCallback& operator=(const CCallback&) = delete;
  void Run(const void* data, bool, SteamAPICall_t) override {
    (owner_->*handler_)(static_cast<Param*>(const_cast<void*>(data)));
  }

 private:
  Owner* owner_;
  Handler handler_;
};

// The answer to one asynchronous call, bound to a member function; Set
// replaces an earlier registration.
template <class Owner, class Param>
class CCallResult : public CCallbackBase {
 public:
  using Handler = void (Owner::*)(Param*, bool ioFailure);
  CCallResult() { callbackId_ = Param::kCallbackId; }
  ~CCallResult() override { Cancel(); }
  CCallResult(const CCallResult&) = delete;
  CCallResult& operator=(const CCallResult&) = delete;
  void Set(SteamAPICall_t call, Owner* owner, Handler handler) {
    Cancel();
    call_ = call;
    owner_ = owner;
    handler_ = handler;
    if (call_ != 0) SteamAPI_RegisterCallResult(this, call_);
  }
  bool IsActive() const { return call_ != 0; }
  void Cancel() {
    if (call_ != 0) SteamAPI_UnregisterCallResult(this, call_);
    call_ = 0;
  }
  void Run(const void* data, bool ioFailure, SteamAPICall_t) override {
    call_ = 0;  // a call result fires once
    (owner_->*handler_)(static_cast<Param*>(const_cast<void*>(data)), ioFailure);
  }

 private:
  SteamAPICall_t call_ = 0;
  Owner* owner_ = nullptr;
  Handler handler_ = nullptr;
};

// ---- interfaces -----------------------------------------------------------------
class ISteamUser {
 public:
  bool BLoggedOn();
};

class ISteamUtils {
 public:
  uint32_t GetAppID();
};

class ISteamUserStats {
 public:
  bool RequestCurrentStats();
  SteamAPICall_t RequestGlobalStats(int historyDays);
  bool GetAchievement(const char* name, bool* achieved);
  // "name" or "desc"; an empty text for unknown keys or achievements.
  const char* GetAchievementDisplayAttribute(const char* name, const char* key);
  bool SetAchievement(const char* name);
  bool StoreStats();
  SteamAPICall_t FindLeaderboard(const char* name);
  const char* GetLeaderboardName(SteamLeaderboard_t board);
  SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, int method, int32_t score, const int32_t* details,
                                        int detailCount);
};

ISteamUser* SteamUser();
ISteamUtils* SteamUtils();
ISteamUserStats* SteamUserStats();

// ---- test controls of the stand-in ----------------------------------------------
namespace SteamStandIn {

struct Upload {
  std::string board;
  int32_t score;
  int method;
};

// Back to a client that is not running, with nothing recorded.
void Reset();
void SetRunning(bool running);
void SetLoggedOn(bool loggedOn);
void SetInitSucceeds(bool succeeds);
void SetStoreStatsSucceeds(bool succeeds);
// The result code the next UserStatsStored_t carries.
void SetStoreResult(int result);
// Boards the client does not know: their lookup answers "not found".
void SetBoardMissing(const std::string& name, bool missing);
// The name the client gives back for a board found under `board`.
void SetBoardReportedName(const std::string& board, const std::string& reported);
// Texts the client returns for an achievement's display attributes.
void SetDisplayAttribute(const std::string& achievement, const std::string& key, const std::string& text);
// An achievement the account already holds before the game starts.
void SetAchievedBefore(const std::string& achievement);

uint32_t AppId();
bool IsInitialised();
// Achievements set by the game, in the order set.
const std::vector<std::string>& UnlockedAchievements();
bool IsAchieved(const std::string& achievement);
int StoreStatsCount();
const std::vector<Upload>& Uploads();
// Leaderboard lookups asked for, in order.
const std::vector<std::string>& BoardLookups();
// Callbacks and call results registered right now.
int RegisteredCallbackCount();
int PendingCallResultCount();

}  // namespace SteamStandIn
