// The stand-in for the Steam client: a client that is not running unless a
// test switches it on, and that then answers the game's requests the way the
// game relies on (answers arrive only inside SteamAPI_RunCallbacks) while
// recording what the game reported.
#include "platform/steam_client.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>

namespace {

// Returned by GetAppID and placed in every stats answer.
constexpr uint32_t kStandInAppId = 700100;
// Board handles are given out in order of first lookup: the first board gets 5000, the next 5001.
constexpr SteamLeaderboard_t kFirstBoardHandle = 5000;

// data is a byte copy of the answer struct, handed unchanged to the handler's Run.
struct PendingAnswer {
  int callbackId;
  SteamAPICall_t call;  // 0 for a broadcast callback
  std::vector<uint8_t> data;
};

// Shared by every entry point. By default it is not running, while login, init and store all
// succeed; Reset puts these defaults back.
struct StandInState {
  bool running = false;
  bool loggedOn = true;
  bool initSucceeds = true;
  bool initialised = false;
  bool storeSucceeds = true;
  int storeResult = STEAM_RESULT_OK;
  std::set<std::string> missingBoards;
  // Maps an achievement name to its display-attribute keys and texts.
  std::map<std::string, std::map<std::string, std::string>> attributes;
  std::set<std::string> achieved;
  // Achievements set since the last successful store and not yet held. Being a std::set, it yields
  // them in name order.
  std::set<std::string> setNotStored;
  // The order in which successful stores made achievements held.
  std::vector<std::string> unlocked;
  int storeCount = 0;
  std::vector<SteamStandIn::Upload> uploads;
  std::vector<std::string> lookups;
  std::map<std::string, SteamLeaderboard_t> boardHandles;
  // Maps a board name to the name GetLeaderboardName reports in its place.
  std::map<std::string, std::string> reportedNames;
  std::deque<PendingAnswer> answers;
  // Starts at 1 so that 0 can still mean no call.
  SteamAPICall_t nextCall = 1;
};

StandInState& State() {
  // Created on first use and shared by all calls.
  static StandInState state;
  return state;
}

// Registrations outlive Reset: they belong to live objects.
std::vector<CCallbackBase*>& Callbacks() {
  static std::vector<CCallbackBase*> callbacks;
  return callbacks;
}
// One handler per call handle; registering the same handle again replaces the handler.
std::map<SteamAPICall_t, CCallbackBase*>& CallResults() {
  static std::map<SteamAPICall_t, CCallbackBase*> results;
  return results;
}

template <class Answer>
void QueueCallback(const Answer& answer) {
  PendingAnswer pending{Answer::kCallbackId, 0, std::vector<uint8_t>(sizeof(Answer))};
  std::memcpy(pending.data.data(), &answer, sizeof(Answer));
  State().answers.push_back(pending);
}

template <class Answer>
SteamAPICall_t QueueCallResult(const Answer& answer) {
  // Each call result gets a new handle: 1, 2, 3 and so on, until Reset.
  SteamAPICall_t call = State().nextCall++;
  PendingAnswer pending{Answer::kCallbackId, call, std::vector<uint8_t>(sizeof(Answer))};
  std::memcpy(pending.data.data(), &answer, sizeof(Answer));
  State().answers.push_back(pending);
  return call;
}

bool IsRegistered(CCallbackBase* callback) {
  const std::vector<CCallbackBase*>& list = Callbacks();
  return std::find(list.begin(), list.end(), callback) != list.end();
}

void Deliver(const PendingAnswer& answer) {
  if (answer.call != 0) {
    auto found = CallResults().find(answer.call);
    // A call result goes to its one registered handler, and only once.
    if (found == CallResults().end()) return;  // cancelled before the answer came
    CCallbackBase* target = found->second;
    // The registration is erased before Run, so the handler can change CallResults without
    // invalidating this iterator.
    CallResults().erase(found);
    target->Run(answer.data.data(), false, answer.call);
    return;
  }
  // A handler may unregister others, so each target is checked before its turn.
  std::vector<CCallbackBase*> targets = Callbacks();
  // Every registered handler whose callback id matches gets the broadcast, in registration order.
  for (CCallbackBase* target : targets) {
    if (IsRegistered(target) && target->CallbackId() == answer.callbackId) {
      target->Run(answer.data.data(), false, 0);
    }
  }
}

// Both flags are needed: being logged on counts only while running.
bool LoggedOn() { return State().running && State().loggedOn; }

}  // namespace

bool SteamAPI_Init() {
  StandInState& state = State();
  // A failed Init also clears any earlier success.
  state.initialised = state.running && state.initSucceeds;
  return state.initialised;
}

bool SteamAPI_IsSteamRunning() { return State().running; }

void SteamAPI_RunCallbacks() {
  // Answers queued by the handlers themselves wait for the next pump.
  std::deque<PendingAnswer> due;
  // The swap delivers a snapshot of the queue and leaves it empty for new answers.
  due.swap(State().answers);
  for (const PendingAnswer& answer : due) Deliver(answer);
}

void SteamAPI_Shutdown() {
  State().initialised = false;
  // Undelivered answers are dropped, but registrations are kept.
  State().answers.clear();
}

void SteamAPI_RegisterCallback(CCallbackBase* callback, int) {
  // Null pointers and duplicates are ignored, and the int argument is unused.
  if (callback && !IsRegistered(callback)) Callbacks().push_back(callback);
}

void SteamAPI_UnregisterCallback(CCallbackBase* callback) {
  std::vector<CCallbackBase*>& list = Callbacks();
  // Removes every copy of the pointer; a pointer that was never registered leaves the list
  // unchanged.
  list.erase(std::remove(list.begin(), list.end(), callback), list.end());
}

void SteamAPI_RegisterCallResult(CCallbackBase* callback, SteamAPICall_t call) {
  // A null handler or a zero handle is ignored.
  if (callback && call != 0) CallResults()[call] = callback;
}

void SteamAPI_UnregisterCallResult(CCallbackBase* callback, SteamAPICall_t call) {
  auto found = CallResults().find(call);
  // Only the handler that holds the call can cancel it, so a stale pointer leaves another
  // handler's registration alone.
  if (found != CallResults().end() && found->second == callback) CallResults().erase(found);
}

bool ISteamUser::BLoggedOn() { return LoggedOn(); }

uint32_t ISteamUtils::GetAppID() { return kStandInAppId; }

bool ISteamUserStats::RequestCurrentStats() {
  // Needs the user to be logged on, unlike RequestGlobalStats below, which only needs running and
  // returns handle 0 otherwise.
  if (!LoggedOn()) return false;
  QueueCallback(UserStatsReceived_t{kStandInAppId, STEAM_RESULT_OK});
  return true;
}

SteamAPICall_t ISteamUserStats::RequestGlobalStats(int) {
  if (!State().running) return 0;
  return QueueCallResult(GlobalStatsReceived_t{kStandInAppId, STEAM_RESULT_OK});
}

bool ISteamUserStats::GetAchievement(const char* name, bool* achieved) {
  if (!State().running || !name || !achieved) return false;
  *achieved = State().achieved.count(name) != 0;
  return true;
}

const char* ISteamUserStats::GetAchievementDisplayAttribute(const char* name, const char* key) {
  // Unknown names give an empty string. A found text points into the shared state and stays valid
  // until that entry changes or Reset.
  if (!name || !key) return "";
  auto achievement = State().attributes.find(name);
  if (achievement == State().attributes.end()) return "";
  auto text = achievement->second.find(key);
  return text == achievement->second.end() ? "" : text->second.c_str();
}

bool ISteamUserStats::SetAchievement(const char* name) {
  if (!State().running || !name) return false;
  // An achievement already held is not queued again, so a later store does not announce it twice.
  if (!State().achieved.count(name)) State().setNotStored.insert(name);
  return true;
}

bool ISteamUserStats::StoreStats() {
  StandInState& state = State();
  if (!state.running) return false;
  // Every call made while running is counted, failing ones included.
  ++state.storeCount;
  // A failing store keeps the pending achievements for the next store.
  if (!state.storeSucceeds) return false;
  // What was set reaches the account with the store, in name order.
  for (const std::string& name : state.setNotStored) {
    state.achieved.insert(name);
    state.unlocked.push_back(name);
    UserAchievementStored_t stored{};
    stored.gameId = kStandInAppId;
    // The copy stops one byte short and the struct is zero-initialised, so a long name is cut but
    // always terminated.
    std::strncpy(stored.achievementName, name.c_str(), sizeof(stored.achievementName) - 1);
    QueueCallback(stored);
  }
  state.setNotStored.clear();
  // Follows the per-achievement answers and carries whatever result SetStoreResult chose.
  QueueCallback(UserStatsStored_t{kStandInAppId, state.storeResult});
  return true;
}

SteamAPICall_t ISteamUserStats::FindLeaderboard(const char* name) {
  StandInState& state = State();
  if (!state.running || !name) return 0;
  // Every lookup is recorded, including lookups of missing boards.
  state.lookups.push_back(name);
  // A missing board still gets a call result, with both fields left 0.
  LeaderboardFindResult_t result{0, 0};
  if (!state.missingBoards.count(name)) {
    auto known = state.boardHandles.find(name);
    if (known == state.boardHandles.end()) {
      // New handles are 5000 plus the number of boards already known.
      known = state.boardHandles.emplace(name, kFirstBoardHandle + state.boardHandles.size()).first;
    }
    result.board = known->second;
    result.found = 1;
  }
  return QueueCallResult(result);
}

namespace {

const std::string* BoardName(SteamLeaderboard_t board) {
  // A linear search over names; returns null for a handle never given out.
  for (const auto& entry : State().boardHandles) {
    if (entry.second == board) return &entry.first;
  }
  return nullptr;
}

}  // namespace

const char* ISteamUserStats::GetLeaderboardName(SteamLeaderboard_t board) {
  const std::string* name = BoardName(board);
  if (!name) return "";
  auto reported = State().reportedNames.find(*name);
  // A reported name, when one is set, replaces the board's real name.
  return reported == State().reportedNames.end() ? name->c_str() : reported->second.c_str();
}

SteamAPICall_t ISteamUserStats::UploadLeaderboardScore(SteamLeaderboard_t board, int method, int32_t score,
                                                       const int32_t*, int) {
  StandInState& state = State();
  const std::string* name = BoardName(board);
  // An unknown handle returns 0 and records no upload.
  if (!state.running || !name) return 0;
  state.uploads.push_back(SteamStandIn::Upload{*name, score, method});
  // The answer echoes the board and score, while the method is only recorded.
  return QueueCallResult(LeaderboardScoreUploaded_t{1, board, score, 1});
}

ISteamUser* SteamUser() {
  // One static instance per interface, shared by every caller.
  static ISteamUser user;
  return &user;
}

ISteamUtils* SteamUtils() {
  static ISteamUtils utils;
  return &utils;
}

ISteamUserStats* SteamUserStats() {
  static ISteamUserStats stats;
  return &stats;
}

namespace SteamStandIn {

// Replaces all state, so call handles start again at 1 and board handles at 5000.
void Reset() { State() = StandInState(); }
void SetRunning(bool running) { State().running = running; }
void SetLoggedOn(bool loggedOn) { State().loggedOn = loggedOn; }
void SetInitSucceeds(bool succeeds) { State().initSucceeds = succeeds; }
void SetStoreStatsSucceeds(bool succeeds) { State().storeSucceeds = succeeds; }
void SetStoreResult(int result) { State().storeResult = result; }

void SetBoardMissing(const std::string& name, bool missing) {
  // Marking a board missing makes later lookups report it not found; unmarking restores it.
  if (missing) {
    State().missingBoards.insert(name);
  } else {
    State().missingBoards.erase(name);
  }
}

void SetBoardReportedName(const std::string& board, const std::string& reported) {
  State().reportedNames[board] = reported;
}

void SetDisplayAttribute(const std::string& achievement, const std::string& key, const std::string& text) {
  State().attributes[achievement][key] = text;
}

void SetAchievedBefore(const std::string& achievement) { State().achieved.insert(achievement); }

uint32_t AppId() { return kStandInAppId; }
bool IsInitialised() { return State().initialised; }
const std::vector<std::string>& UnlockedAchievements() { return State().unlocked; }
bool IsAchieved(const std::string& achievement) { return State().achieved.count(achievement) != 0; }
int StoreStatsCount() { return State().storeCount; }
const std::vector<Upload>& Uploads() { return State().uploads; }
const std::vector<std::string>& BoardLookups() { return State().lookups; }
// Counts every handler currently registered, Reset notwithstanding.
int RegisteredCallbackCount() { return static_cast<int>(Callbacks().size()); }
// Counts the call results still registered and not yet answered or cancelled.
int PendingCallResultCount() { return static_cast<int>(CallResults().size()); }

}  // namespace SteamStandIn
