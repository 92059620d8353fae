#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/app_fixture.h"
#include "app/config.h"
#include "app/display.h"
#include "app/input.h"
#include "app/save_folder.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "platform/kit.h"
#include "platform/model_textures.h"
#include "platform/steam_client.h"
#include "platform/text_codec.h"
#include "program/startup.h"
#include "records/steam_services.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

namespace {

// Runs the whole program headless: the virtual clock moves 16 ms per frame,
// and scheduled events press keys and close the window.
class WholeProgramTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    previousFolder_ = GetWorkingFolder();
  }
  void TearDown() override { SetWorkingFolder(previousFolder_); }

  static void PressPrintScreen(int at, int heldFor) {
    HeadlessInput().ScheduleAt(at, [](HeadlessSystem& s) { s.SetKey(KEY_CODE_PRINT_SCREEN, true); });
    HeadlessInput().ScheduleAt(at + heldFor, [](HeadlessSystem& s) { s.SetKey(KEY_CODE_PRINT_SCREEN, false); });
  }
  static void CloseAt(int at) {
    HeadlessInput().ScheduleAt(at, [](HeadlessSystem& s) { s.RequestClose(); });
  }
  std::string Screenshot(int number) const {
    char name[32];
    std::snprintf(name, sizeof(name), "/Screenshots/screen%03d.bmp", number);
    return SaveDir() + name;
  }

 private:
  std::wstring previousFolder_;
};

TEST_F(WholeProgramTest, FirstRunCreatesFoldersWritesAWindowedConfigAndRunsUntilClosed) {
  PressPrintScreen(1000, 500);  // held for about 30 frames: one picture
  PressPrintScreen(2000, 16);
  PressPrintScreen(2500, 100);
  CloseAt(4000);
  EXPECT_EQ(WinMain(), 0);

  EXPECT_TRUE(Exists(SaveDir() + "/replay"));
  EXPECT_TRUE(Exists(SaveDir() + "/Screenshots"));
  const std::vector<uint8_t> config = ReadFileBytes(ConfigPath());
  ASSERT_EQ(config.size(), 144u);
  EXPECT_EQ(config[104], 0);  // the first run starts in a window, and the file says so
  EXPECT_EQ(gConfig.fullScreen, 0);

  EXPECT_EQ(HeadlessInput().Title(), L"Skyvelle - Vortane!! 1.4");
  EXPECT_TRUE(HeadlessInput().Windowed());
  EXPECT_EQ(HeadlessInput().ScreenWidth(), 800);
  EXPECT_EQ(HeadlessInput().ScreenHeight(), 600);
  // 60 frames per second on the virtual clock: one present per 16 ms.
  EXPECT_GE(Headless().PresentCount(), 245);
  EXPECT_LE(Headless().PresentCount(), 252);

  EXPECT_TRUE(Exists(Screenshot(0)));
  EXPECT_TRUE(Exists(Screenshot(1)));
  EXPECT_TRUE(Exists(Screenshot(2)));
  EXPECT_FALSE(Exists(Screenshot(3)));

  // Shutdown released everything it owned.
  EXPECT_EQ(gSteam, nullptr);
  EXPECT_EQ(gBgm.handle, -1);
  EXPECT_EQ(gDisplay.renderTarget, -1);
  EXPECT_EQ(Headless().LiveTextures(), 0);
  EXPECT_EQ(HeadlessSound().LiveSounds(), 0);
  EXPECT_EQ(gStartSettings.startLives, 2);
  EXPECT_EQ(gStartSettings.startRbitCount, 6);
  EXPECT_EQ(gStartSettings.arcadeStartStage, 1);
}

TEST_F(WholeProgramTest, LaterRunKeepsTheConfigurationAndNumbersScreenshotsOnward) {
  PressPrintScreen(500, 50);
  CloseAt(1000);
  ASSERT_EQ(WinMain(), 0);
  ASSERT_TRUE(Exists(Screenshot(0)));

  // Second run: the configuration is valid now, and asks for the frame rate.
  std::vector<uint8_t> config = ReadFileBytes(ConfigPath());
  config[110] = 1;
  config[118] = 0x00;  // window 1024 x 768
  config[119] = 0x04;
  config[120] = 0x00;
  config[121] = 0x03;
  WriteFileBytes(ConfigPath(), config);
  InstallHeadlessBackends();
  PressPrintScreen(500, 50);
  CloseAt(2500);
  Headless().SetRecording(true);
  ASSERT_EQ(WinMain(), 0);
  EXPECT_EQ(ReadFileBytes(ConfigPath()), config);  // written back as read
  EXPECT_EQ(HeadlessInput().ScreenWidth(), 1024);
  EXPECT_TRUE(Exists(Screenshot(1)));  // the first run's picture is kept

  bool sawRate = false;
  for (const RecordedDraw& draw : Headless().Recorded()) {
    if (draw.kind != RecordedDraw::Kind::Text || draw.text.rfind(L"fps:", 0) != 0) continue;
    EXPECT_EQ(draw.shape.x1, 690);
    EXPECT_EQ(draw.shape.y1, 580);
    EXPECT_EQ(draw.shape.color, MakeColorCode(0, 0, 0));
    // 51 frames of 16 ms in each window of a little more than 800 ms.
    if (draw.text == L"fps:62.5") sawRate = true;
  }
  EXPECT_TRUE(sawRate);
}

TEST_F(WholeProgramTest, WindowClosedBeforeTheFirstFrameShutsDownAtOnce) {
  HeadlessInput().RequestClose();
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(Headless().PresentCount(), 0);
  EXPECT_EQ(Headless().LiveTextures(), 0);
  EXPECT_EQ(gSceneIndex, SCENE_LOGO);
  EXPECT_EQ(gSceneInitRequest, 1);
}

// Start-up gives the kit the data folders: a model's texture names may lead
// into any of them, and nowhere else.
TEST_F(WholeProgramTest, StartUpLetsModelsNamePicturesOnlyInTheDataFolders) {
  CloseAt(100);
  ASSERT_EQ(WinMain(), 0);
  TexturePlace path;
  std::string refusal;
  EXPECT_TRUE(ResolveTexturePath(L".\\model\\3D\\x.x", L"..\\..\\add\\face.bmp", &path, &refusal));
  EXPECT_TRUE(ResolveTexturePath(L".\\model\\3D\\x.x", L"..\\..\\conv\\face.bmp", &path, &refusal));
  EXPECT_FALSE(ResolveTexturePath(L".\\model\\3D\\x.x", L"..\\..\\face.bmp", &path, &refusal));
  EXPECT_FALSE(ResolveTexturePath(L".\\model\\3D\\x.x", L"..\\..\\save\\face.bmp", &path, &refusal));
  EXPECT_TRUE(ResolveTexturePath(L".\\MODEL\\3d\\x.x", L"..\\..\\Add\\face.bmp", &path, &refusal))
      << "folders match without regard to case, as the archives do";
}

TEST_F(WholeProgramTest, FirstRunPadDefaultsFollowThePadFound) {
  XInputPadState pad = {};
  HeadlessInput().SetXInputPad(true, pad);
  CloseAt(100);
  ASSERT_EQ(WinMain(), 0);
  EXPECT_EQ(gPadInput.xinputPresent, 1);
  EXPECT_EQ(gConfig.padDirections[0], PAD_ANALOG1_UP);
  EXPECT_EQ(gConfig.padButtons[ACTION_SLOW - 4], 11);
  // Only the configuration page writes them: the file keeps the file defaults.
  const std::vector<uint8_t> config = ReadFileBytes(ConfigPath());
  ASSERT_EQ(config.size(), 144u);
  EXPECT_EQ(config[128], 20);
}

// A first instance holds the lock in its runtime folder, and the one in the
// save folder, which it shares with a start from another session (another
// runtime folder) under the same home.
TEST_F(WholeProgramTest, ASecondStartSaysSoExitsNonZeroAndTouchesNoFile) {
  struct HeldLock {
    const char* label;
    bool inRuntimeFolder;
  };
  const HeldLock cases[] = {{"runtime folder", true}, {"save folder", false}};
  MakeSaveFolders();
  std::vector<uint8_t> config(144, 0);
  config[111] = 99;    // a music volume a first instance's start would mend and write back
  config[124] = 0x14;  // version 1300
  config[125] = 0x05;
  WriteFileBytes(ConfigPath(), config);
  WriteFileBytes(SaveDir() + "/game.sys.tmp-Ab12Cd", {1});  // the first instance's save in progress
  for (const HeldLock& c : cases) {
    SCOPED_TRACE(c.label);
    InstallHeadlessBackends();
    gSaveDir.clear();
    TempFolder runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    const std::string lockPath = c.inRuntimeFolder ? runtime.Path() + "/skyvelle-" + std::to_string(getuid()) + ".lock"
                                                   : SaveDir() + "/game.lock";
    const int firstInstance = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(firstInstance, LOCK_EX | LOCK_NB), 0);
    HeadlessInput().SetWantsSingleInstance(true);
    HeadlessInput().RequestClose();  // should it start after all, it ends at once

    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(), -1);  // the program exits with 1
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Skyvelle - Vortane!! is already running.\n");
    EXPECT_EQ(HeadlessInput().ErrorMessages(), std::vector<std::wstring>{L"Skyvelle - Vortane!! is already running."});
    EXPECT_EQ(ReadFileBytes(ConfigPath()), config);
    EXPECT_TRUE(Exists(SaveDir() + "/game.sys.tmp-Ab12Cd"));
    EXPECT_FALSE(Exists(SaveDir() + "/game.sys"));
    close(firstInstance);
    unsetenv("XDG_RUNTIME_DIR");
  }
}

// A lock file that is a symbolic link is never followed: nothing is made or
// locked where it points. In the save folder the game will not start
// unlocked there and says why; in the runtime folder it starts without that
// lock, the save folder's lock still keeping a second instance off its files.
TEST_F(WholeProgramTest, ALinkedLockIsNeverFollowedAndALinkedSaveFolderLockIsTold) {
  MakeSaveFolders();
  TempFolder elsewhere, runtime;
  WriteFileBytes(elsewhere.Path() + "/kept", {7});
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  HeadlessInput().SetWantsSingleInstance(true);
  const std::string runtimeLock = runtime.Path() + "/skyvelle-" + std::to_string(getuid()) + ".lock";
  ASSERT_EQ(symlink((elsewhere.Path() + "/made-by-the-runtime-lock").c_str(), runtimeLock.c_str()), 0);
  HeadlessInput().RequestClose();
  EXPECT_EQ(WinMain(), 0);
  EXPECT_FALSE(Exists(elsewhere.Path() + "/made-by-the-runtime-lock"));

  const std::string text = "Skyvelle - Vortane!! cannot lock its save folder: " + SaveDir() +
                           "/game.lock is a symbolic link, which the game does not follow. Remove the link and "
                           "start again.";
  for (const char* target : {"made-by-the-save-lock", "kept"}) {
    SCOPED_TRACE(target);
    InstallHeadlessBackends();
    unlink((SaveDir() + "/game.lock").c_str());
    ASSERT_EQ(symlink((elsewhere.Path() + "/" + target).c_str(), (SaveDir() + "/game.lock").c_str()), 0);
    unlink(ConfigPath().c_str());
    HeadlessInput().RequestClose();  // should it start after all, it ends at once
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(), -1);  // the program exits with 1
    EXPECT_EQ(testing::internal::GetCapturedStderr(), text + "\n");
    EXPECT_EQ(HeadlessInput().ErrorMessages(), std::vector<std::wstring>{Utf8ToWide(text)});
    EXPECT_FALSE(Exists(elsewhere.Path() + "/made-by-the-save-lock"));
    EXPECT_EQ(ReadFileBytes(elsewhere.Path() + "/kept"), std::vector<uint8_t>{7});
    EXPECT_FALSE(Exists(ConfigPath())) << "no file of the save folder is touched";
    const int other = open((elsewhere.Path() + "/kept").c_str(), O_RDWR);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "what the link points to is not locked";
    close(other);
  }
  unsetenv("XDG_RUNTIME_DIR");
}

// Whoever wins the save folder's lock keeps it while it runs: a later start
// from anywhere is refused.
TEST_F(WholeProgramTest, TheSaveFolderStaysLockedWhileTheProgramRuns) {
  InitApplication();
  const int secondInstance = open((SaveDir() + "/game.lock").c_str(), O_RDWR);
  ASSERT_GE(secondInstance, 0);
  EXPECT_NE(flock(secondInstance, LOCK_EX | LOCK_NB), 0);
  close(secondInstance);
}

// With the client running, shutdown takes the services' objects down (their
// callbacks unregistered) and then the API it initialised.
TEST_F(WholeProgramTest, ShutdownReleasesTheSteamServicesAndThenTheApi) {
  SteamStandIn::Reset();
  SteamStandIn::SetRunning(true);
  const int callbacksBefore = SteamStandIn::RegisteredCallbackCount();
  CloseAt(100);
  ASSERT_EQ(WinMain(), 0);
  EXPECT_EQ(gSteam, nullptr);
  EXPECT_EQ(SteamStandIn::RegisteredCallbackCount(), callbacksBefore);
  EXPECT_FALSE(SteamStandIn::IsInitialised());
  SteamStandIn::Reset();
}

// A system that cannot open its window: the platform does not start.
class NoWindowSystem : public HeadlessSystem {
 public:
  bool Start(const std::wstring&, const ImagePixels*) override { return false; }
};

TEST_F(WholeProgramTest, AFailedPlatformStartReturnsMinusOneAtOnceAndReleasesNothing) {
  SteamStandIn::Reset();
  SteamStandIn::SetRunning(true);
  NoWindowSystem noWindow;
  InstallBackends(nullptr, nullptr, &noWindow);
  EXPECT_EQ(WinMain(), -1);
  // No shutdown step ran: the Steam services stand as start-up made them.
  ASSERT_NE(gSteam, nullptr);
  EXPECT_EQ(gSteam->initialised, 1);
  EXPECT_TRUE(SteamStandIn::IsInitialised());
  EXPECT_EQ(Headless().PresentCount(), 0);
  DeleteSteamServices();
  SteamAPI_Shutdown();
  SteamStandIn::Reset();
  InstallHeadlessBackends();
}

TEST_F(WholeProgramTest, StartUpRemovesTheTemporaryFilesOfAKilledSave) {
  MakeSaveFolders();
  WriteFileBytes(SaveDir() + "/game.cfg.tmp-Ab12Cd", {1});
  WriteFileBytes(SaveDir() + "/replay/zuli2_003.rpl.tmp-xyz789", {1});
  WriteFileBytes(SaveDir() + "/replay/zuli2_003.rpl", {2});
  InitApplication();
  EXPECT_FALSE(Exists(SaveDir() + "/game.cfg.tmp-Ab12Cd"));
  EXPECT_FALSE(Exists(SaveDir() + "/replay/zuli2_003.rpl.tmp-xyz789"));
  EXPECT_TRUE(Exists(SaveDir() + "/replay/zuli2_003.rpl"));
}

// A save through a link is written beside the file the link leads to, by
// way of "<its name>.tmp-…": what a kill left there goes too, and nothing
// else of that folder. Beside a folder a link leads to (game.sys leading to
// the player's music) no save was ever written: everything there stays.
TEST_F(WholeProgramTest, StartUpRemovesWhatAKilledSaveLeftBesideTheFileALinkLeadsTo) {
  MakeSaveFolders();
  const std::string synced = Home() + "/synced";
  ASSERT_EQ(mkdir(synced.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((Home() + "/Music").c_str(), 0755), 0);
  WriteFileBytes(synced + "/settings", std::vector<uint8_t>(144, 0));
  ASSERT_EQ(symlink("../../../synced/settings", (SaveDir() + "/game.cfg").c_str()), 0);
  ASSERT_EQ(symlink("../../../Music", (SaveDir() + "/game.sys").c_str()), 0);
  const std::vector<std::string> kept = {synced + "/settings.new-Ab12Cd", synced + "/notes.tmp-Ab12Cd",
                                         synced + "/settings.tmp-Ab12Cd9", Home() + "/Music.tmp-Ab3x9Z",
                                         Home() + "/Music.new-Qr5t7U"};
  WriteFileBytes(synced + "/settings.tmp-Ab12Cd", {1});
  for (const std::string& path : kept) WriteFileBytes(path, {1});
  testing::internal::CaptureStderr();
  InitApplication();
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Exists(synced + "/settings.tmp-Ab12Cd"));
  for (const std::string& path : kept) EXPECT_EQ(ReadFileBytes(path), std::vector<uint8_t>{1}) << path;
  EXPECT_TRUE(Exists(synced + "/settings"));
}

// The save folder removed while the game runs (by the player, a sync tool):
// each save then fails for that, and says so with the system's reason.
TEST_F(WholeProgramTest, ASaveAfterTheSaveFolderIsGoneGivesTheSystemsReason) {
  InitApplication();
  LoadAnnounceTexts();
  std::error_code removed;
  ASSERT_GT(std::filesystem::remove_all(SaveDir(), removed), 0u) << removed.message();
  gNotice = AnnounceState{};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteConfigFile());
  const std::string reason = std::strerror(ENOENT);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "save: cannot write " + ConfigPath() + ": " + reason + "\n");
  EXPECT_EQ(gNotice.text, L"The settings could not be saved (game.cfg): " + Utf8ToWide(reason));
}

}  // namespace

namespace {

// The texts are drawn blank on a machine without a usable font: the player
// reads why on stderr and on the notice bar (which a font without Japanese
// letters still draws), once the first logo shows.
TEST_F(WholeProgramTest, WithoutAUsableFontItSaysSoOnStderrAndOnTheNoticeBar) {
  Headless().SetFontProblem(L"no font was found, so every text is blank; install the fonts-ipafont-gothic package");
  Headless().SetRecording(true);
  CloseAt(5000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "text: no font was found, so every text is blank; install the fonts-ipafont-gothic package\n"),
            std::string::npos);
  bool noticeShown = false;
  for (const RecordedDraw& draw : Headless().Recorded()) {
    if (draw.kind == RecordedDraw::Kind::Text &&
        draw.text == L"No Japanese font was found: some texts are blank (install fonts-ipafont-gothic)") {
      noticeShown = true;
    }
  }
  EXPECT_TRUE(noticeShown);
}

// How many times `text` stands in `told`.
int TimesTold(const std::string& told, const std::string& text) {
  int times = 0;
  for (size_t at = told.find(text); at != std::string::npos; at = told.find(text, at + text.size())) ++times;
  return times;
}

std::string NoDatabaseHome() { return std::string(); }

// With no home folder anywhere the game says so once and runs without
// saving; it writes nowhere else (not a folder every user shares).
TEST_F(WholeProgramTest, WithoutAnyHomeFolderItSaysSoAndRunsWithoutSaving) {
  unsetenv("HOME");
  gPasswordDatabaseHome = NoDatabaseHome;
  CloseAt(100);
  testing::internal::CaptureStderr();
  const int result = WinMain();
  const std::string told = testing::internal::GetCapturedStderr();
  ResetPasswordDatabaseHome();
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(gSaveDir.empty());
  EXPECT_NE(told.find("save: no home folder was found (HOME is unset and the password database has no entry for "
                      "this user); the game runs without saving\n"),
            std::string::npos);
  EXPECT_EQ(told.find("Documents"), std::string::npos);
  // Every file's save fails alike, with no file to name: told once.
  EXPECT_EQ(TimesTold(told, "save: cannot write "), 1) << told;
  EXPECT_EQ(TimesTold(told, "save: cannot write (no save folder): " + std::string(std::strerror(ENOENT)) + "\n"), 1);
}

// Without any home folder every save fails for want of a save folder, and
// says so whatever the last call left in errno: once, for all the files,
// since none has a place; the start's notice is not shown again.
TEST_F(WholeProgramTest, WithoutAnyHomeFolderASaveIsToldOnceForWantOfASaveFolder) {
  LoadAnnounceTexts();
  testing::internal::CaptureStderr();
  CreateSaveFolders(std::wstring());  // as a start without any home folder does
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gNotice.text, L"Nothing is being saved: the save folder could not be made: no home folder was found");
  gNotice = AnnounceState{};  // faded
  testing::internal::CaptureStderr();
  for (int save = 0; save < 2; ++save) {
    errno = 0;
    EXPECT_FALSE(WriteConfigFile());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "save: cannot write (no save folder): " + std::string(std::strerror(ENOENT)) + "\n");
  EXPECT_EQ(gNotice.active, 0);
}

// Runs `check` in a child process that is refused where a user is refused:
// as root the child becomes "nobody" first, since root may write anywhere.
// The child's expectations are the test's; false when they did not hold.
template <class Check>
bool HoldsForAPlainUser(Check check) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    check();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The documents folder is read-only: the save folder cannot be made, and a
// save then fails for that reason, not for the missing folder it leaves.
TEST_F(WholeProgramTest, ASaveInAFolderThatCouldNotBeMadeGivesTheReasonOfMakingIt) {
  const std::string documents = Home() + "/Documents";
  ASSERT_EQ(mkdir(documents.c_str(), 0555), 0);
  ASSERT_EQ(chmod(Home().c_str(), 0755), 0);
  EXPECT_TRUE(HoldsForAPlainUser([&] {
    CreateSaveFolders(GetDocumentsFolder());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteConfigFile());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "save: cannot write " + documents +
                  "/Quenmar/Skyvelle - Vortane/game.cfg: Permission denied (creating "
                  "the folder " +
                  documents + "/Quenmar)\n");
  }));
}

// The notice texts drawn, in full, over a run.
std::vector<std::wstring> NoticesDrawn() {
  std::vector<std::wstring> texts;
  for (const RecordedDraw& draw : Headless().Recorded()) {
    if (draw.kind != RecordedDraw::Kind::Text || draw.shape.y1 != 15 - 10) continue;  // the notice bar's line
    if (texts.empty() || draw.text.rfind(texts.back(), 0) != 0) texts.push_back(draw.text);
    else texts.back() = draw.text;  // typed on
  }
  return texts;
}

// A documents folder where the save folder cannot be made, even by root (a
// file stands where its parent folder should): the player is told once that
// nothing is being saved and why, naming the file in the way, not one notice
// per file that fails. The configuration page, closed twice long after that
// notice faded, brings back neither the notice nor a second line for the
// same file; a picture taken, which the player asked for, is told itself.
TEST_F(WholeProgramTest, WithoutASaveFolderItSaysOnceThatNothingIsSavedAndWhy) {
  const std::string documents = Home() + "/Documents";
  ASSERT_EQ(mkdir(documents.c_str(), 0755), 0);
  WriteFileBytes(documents + "/Quenmar", {1});
  Headless().SetRecording(true);
  for (int at : {8000, 9000}) HeadlessInput().ScheduleAt(at, [](HeadlessSystem&) { WriteConfigFile(); });
  PressPrintScreen(8500, 16);
  CloseAt(11000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string once = "save: nothing is being saved: the folder " + documents +
                           "/Quenmar cannot be made: " + std::strerror(ENOTDIR) + "\n";
  EXPECT_EQ(TimesTold(told, once), 1) << told;
  EXPECT_EQ(TimesTold(told, "save: cannot write " + ConfigPath() + ": "), 1) << "written at the start and twice more";
  EXPECT_EQ(TimesTold(told, "save: cannot write " + Screenshot(0) + ": "), 1);
  EXPECT_EQ(TimesTold(told, "lock"), 0) << "no save folder, no lock to tell of";
  const std::vector<std::wstring> kNotices = {
      L"Nothing is being saved: the save folder could not be made: " + Utf8ToWide(std::strerror(ENOTDIR)),
      L"The screenshot could not be saved: " + Utf8ToWide(std::strerror(ENOTDIR))};
  EXPECT_EQ(NoticesDrawn(), kNotices);
}

// A "game.cfg" the player made read-only is written at each start and each
// close of the configuration page, and told once a run, with its reason, on
// stderr and the notice bar; the next run tells it once again.
TEST_F(WholeProgramTest, AReadOnlyConfigurationIsToldOnceARun) {
  CloseAt(100);
  ASSERT_EQ(WinMain(), 0);  // a first run writes it as the game does
  ASSERT_EQ(chmod(ConfigPath().c_str(), 0444), 0);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    InstallHeadlessBackends();
    Headless().SetRecording(true);
    // The configuration page closed twice, as its close writes the file.
    for (int at : {6000, 7000}) HeadlessInput().ScheduleAt(at, [](HeadlessSystem&) { WriteConfigFile(); });
    CloseAt(8000);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(), 0);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(TimesTold(told, "save: "), 1) << told;
    EXPECT_EQ(TimesTold(told, "save: cannot write " + ConfigPath() + ": " + std::strerror(EACCES) + "\n"), 1);
    const std::vector<std::wstring> kNotices = {L"The settings could not be saved (game.cfg): " +
                                                Utf8ToWide(std::strerror(EACCES))};
    EXPECT_EQ(NoticesDrawn(), kNotices);
  }
  chmod(ConfigPath().c_str(), 0644);
}

// Where the save folder cannot be made, the folder named is the one on its
// path that failed, and each text gives that failure's reason: start-up's
// line and notice, then the first save's line, once (no notice comes back).
// A row whose folders a plain user cannot write runs as one (as root, the
// child becomes "nobody").
TEST_F(WholeProgramTest, WhereTheSaveFolderCannotBeMadeTheFolderThatFailedIsNamedWithItsReason) {
  struct Failure {
    const char* label;
    const char* file;       // a plain file standing here (under the home), or null
    const char* readOnly;   // a folder made read-only (under the home), or null
    const char* documents;  // the documents folder under the home
    const char* failed;     // the folder told, under the home
    int error;
  };
  const Failure kFailures[] = {
      {"a file for the documents folder", "/Documents", nullptr, "/Documents", "/Documents", ENOTDIR},
      {"a file for the publisher folder", "/Documents/Quenmar", nullptr, "/Documents", "/Documents/Quenmar", ENOTDIR},
      {"a file for the save folder", "/Documents/Quenmar/Skyvelle - Vortane", nullptr, "/Documents",
       "/Documents/Quenmar/Skyvelle - Vortane", ENOTDIR},
      {"a file on the way to the settings' documents folder", "/a", nullptr, "/a/b/Papers", "/a", ENOTDIR},
      {"a read-only home without a documents folder", nullptr, "", "/Documents", "/Documents", EACCES},
      {"a read-only documents folder", nullptr, "/Documents", "/Documents", "/Documents/Quenmar", EACCES},
  };
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(f.label);
    TempFolder folder;
    const std::string home = folder.Path() + "/home";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    setenv("HOME", home.c_str(), 1);
    if (std::strcmp(f.documents, "/Documents") != 0) {
      ASSERT_EQ(mkdir((home + "/.config").c_str(), 0755), 0);
      const std::string setting = "XDG_DOCUMENTS_DIR=\"$HOME" + std::string(f.documents) + "\"\n";
      WriteFileBytes(home + "/.config/user-dirs.dirs", std::vector<uint8_t>(setting.begin(), setting.end()));
    }
    if (f.file) {
      const std::string file = home + f.file;
      for (size_t at = home.size() + 1; (at = file.find('/', at)) != std::string::npos; ++at) {
        mkdir(file.substr(0, at).c_str(), 0755);  // the folders before it
      }
      WriteFileBytes(file, {1});
    }
    if (f.readOnly) {
      const std::string readOnly = home + f.readOnly;
      ASSERT_EQ(*f.readOnly ? mkdir(readOnly.c_str(), 0555) : chmod(readOnly.c_str(), 0555), 0);
    }
    const std::string failed = home + f.failed;
    const std::string saveDir = home + f.documents + "/Quenmar/Skyvelle - Vortane";
    const std::string reason = std::strerror(f.error);
    // A write into a missing folder fails as "no such file": the reason is the folder's.
    const std::string saveReason = f.error == EACCES ? reason + " (creating the folder " + failed + ")" : reason;
    const bool held = HoldsForAPlainUser([&] {
      LoadAnnounceTexts();
      testing::internal::CaptureStderr();
      CreateSaveFolders(GetDocumentsFolder());
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                "save: nothing is being saved: the folder " + failed + " cannot be made: " + reason + "\n");
      EXPECT_EQ(gNotice.text, L"Nothing is being saved: the save folder could not be made: " + Utf8ToWide(reason));
      gNotice = AnnounceState{};  // faded
      testing::internal::CaptureStderr();
      EXPECT_FALSE(WriteConfigFile());
      EXPECT_FALSE(WriteConfigFile());
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                "save: cannot write " + saveDir + "/game.cfg: " + saveReason + "\n");
      EXPECT_EQ(gNotice.active, 0) << "the notice is not told again";
    });
    EXPECT_TRUE(held);
    chmod(home.c_str(), 0755);
  }
}

// Damaged files found at start-up are each named on stderr and by a notice
// of their own, shown in turn; "game.cfg", written back at every start, is
// kept beside it first, while "game.sys" waits for its next write.
TEST_F(WholeProgramTest, DamagedSaveFilesAreEachToldAtStartUpAndKeptBeforeTheyAreWrittenOver) {
  MakeSaveFolders();
  WriteFileBytes(ConfigPath(), std::vector<uint8_t>(7, 0xFF));
  WriteFileBytes(SaveDir() + "/game.sys", std::vector<uint8_t>(37, 0x01));
  Headless().SetRecording(true);
  CloseAt(9000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("save: " + ConfigPath() + " is damaged (7 bytes where the game writes 144;"), std::string::npos)
      << told;
  EXPECT_NE(told.find("save: " + SaveDir() + "/game.sys is damaged (37 bytes where the game writes 500;"),
            std::string::npos);
  const std::vector<std::wstring> kNotices = {
      L"Settings and key bindings were reset: game.cfg is damaged; its data is kept",
      L"Trophies and R-points may be incomplete: game.sys is damaged; its data is kept"};
  EXPECT_EQ(NoticesDrawn(), kNotices);
  EXPECT_EQ(ReadFileBytes(ConfigPath() + ".damaged"), std::vector<uint8_t>(7, 0xFF));
  EXPECT_EQ(ReadFileBytes(ConfigPath()).size(), 144u);
  EXPECT_EQ(ReadFileBytes(SaveDir() + "/game.sys"), std::vector<uint8_t>(37, 0x01)) << "no stage has ended";
  EXPECT_FALSE(Exists(SaveDir() + "/game.sys.damaged"));
}

// One frame of a recorded run as the player saw it: whether the logo scene's
// dark cover hid the screen whole, and the notice text drawn so far, if any.
struct FrameSeen {
  bool covered = false;
  std::wstring notice;
};

std::vector<FrameSeen> FramesSeen() {
  constexpr uint32_t kCoverGrey = 0x101010;
  std::vector<FrameSeen> frames(1);
  for (const RecordedDraw& draw : Headless().Recorded()) {
    if (draw.kind == RecordedDraw::Kind::Present) frames.emplace_back();
    const ShapeDraw& s = draw.shape;
    if (draw.kind == RecordedDraw::Kind::Shape && s.kind == ShapeKind::FilledRect && s.x1 == 0 && s.y1 == 0 &&
        s.x2 == 800 && s.y2 == 600 && s.color == kCoverGrey && draw.state.blendValue == 255) {
      frames.back().covered = true;
    }
    if (draw.kind == RecordedDraw::Kind::Text && s.y1 == 15 - 10) frames.back().notice = draw.text;
  }
  return frames;
}

// Whatever start-up has to tell waits for the first logo: before it the
// screen is dark, and the first notice of the run would be spent unseen.
// It then shows its whole time on a screen the player can see.
TEST_F(WholeProgramTest, StartUpNoticesWaitForTheFirstLogoAndThenShowTheirWholeTime) {
  struct StartUpNotice {
    const char* label;
    void (*arrange)(const std::string& home);
    const wchar_t* noticeStart;
  };
  const StartUpNotice kNotices[] = {
      {"no save folder",
       [](const std::string& home) {
         ASSERT_EQ(mkdir((home + "/Documents").c_str(), 0755), 0);
         WriteFileBytes(home + "/Documents/Quenmar", {1});
       },
       L"Nothing is being saved"},
      {"a damaged game.cfg",
       [](const std::string& home) {
         const std::string saveDir = home + "/Documents/Quenmar/Skyvelle - Vortane";
         for (const std::string& folder : {home + "/Documents", home + "/Documents/Quenmar", saveDir}) {
           mkdir(folder.c_str(), 0755);
         }
         WriteFileBytes(saveDir + "/game.cfg", std::vector<uint8_t>(7, 0xFF));
       },
       L"Settings and key bindings were reset"},
      {"no usable font",
       [](const std::string&) { Headless().SetFontProblem(L"no font was found, so every text is blank"); },
       L"No Japanese font was found"},
  };
  for (const StartUpNotice& n : kNotices) {
    SCOPED_TRACE(n.label);
    TempFolder home;
    setenv("HOME", home.Path().c_str(), 1);
    InstallHeadlessBackends();
    ResetAnnounce();
    n.arrange(home.Path());
    Headless().SetRecording(true);
    CloseAt(8000);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(), 0);
    testing::internal::GetCapturedStderr();
    const std::vector<FrameSeen> frames = FramesSeen();
    Headless().SetRecording(false);
    int firstShown = -1;
    int shownUncovered = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const std::wstring& typed = frames[i].notice;  // one more letter each frame
      if (typed.empty() || (typed.rfind(n.noticeStart, 0) != 0 && std::wstring(n.noticeStart).rfind(typed, 0) != 0)) {
        continue;
      }
      if (firstShown < 0) firstShown = static_cast<int>(i);
      if (!frames[i].covered) ++shownUncovered;
    }
    ASSERT_GE(firstShown, 0) << "the notice never showed";
    EXPECT_FALSE(frames[firstShown].covered) << "first shown on frame " << firstShown << ", in the dark";
    EXPECT_GE(shownUncovered, NOTICE_DURATION) << "shown for " << shownUncovered << " frames the player could see";
  }
}

TEST_F(WholeProgramTest, MissingArchivesAndPicturesAreToldByNameAndTheGameGoesOn) {
  // The tests' program folder holds no archive beside the program.
  CloseAt(200);
  testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string folder = WideToUtf8(GetProgramFolder());
  EXPECT_NE(told.find("start: cannot open " + folder + "/model.dat (missing or damaged): the game has no pictures\n"),
            std::string::npos);
  EXPECT_NE(told.find("start: cannot load .\\model\\MENU\\pad_button.bmp\n"), std::string::npos);
  ASSERT_EQ(HeadlessInput().ErrorMessages().size(), 1u);
  const std::wstring box = HeadlessInput().ErrorMessages()[0];
  EXPECT_EQ(box.rfind(L"Some of the game's files are missing or damaged:\n", 0), 0u);
  EXPECT_NE(box.find(L"/model.dat (missing or damaged)"), std::wstring::npos);
  EXPECT_GE(Headless().PresentCount(), 10);  // it went on running until the window closed
}

unsigned AnotherUser() { return geteuid() + 1; }

// A single-instance lock file that cannot be used is passed over, told on
// stderr with what is wrong, and the game runs: nothing is made where a link
// points, and a file another user made and holds (in /tmp, shared by every
// user, where no runtime folder is set) does not make it say "already
// running". The save folder's lock still keeps a second instance off its files.
TEST_F(WholeProgramTest, ARuntimeLockThatCannotBeUsedIsPassedOverAndToldAndTheGameRuns) {
  // Another user's file is played by taking this process for another user,
  // and, as root, by giving the file to "nobody" as well.
  enum Owner { kThisUser, kPlayedAsAnotherUser, kGivenToNobody };
  struct Unusable {
    const char* label;
    bool (*make)(const std::string& path, const std::string& elsewhere);  // null: none there yet
    Owner owner;                                                          // of a file made and held here
    const char* problem;  // after the lock file's path; null: it is taken
  };
  const Unusable kLocks[] = {
      {"a link",
       [](const std::string& path, const std::string& elsewhere) { return MakeLink(elsewhere + "/made", path); },
       kThisUser, " is a symbolic link, which the game does not follow"},
      {"a folder", [](const std::string& path, const std::string&) { return mkdir(path.c_str(), 0700) == 0; },
       kThisUser, " is a folder"},
      {"a FIFO", [](const std::string& path, const std::string&) { return MakeFifo(path); }, kThisUser, " is a FIFO"},
      {"another user's file, held", nullptr, kPlayedAsAnotherUser, " belongs to another user"},
      {"a file given to nobody, held (as root)", nullptr, kGivenToNobody, " belongs to another user"},
      {"none yet", nullptr, kThisUser, nullptr},
  };
  MakeSaveFolders();
  for (const Unusable& lock : kLocks) {
    SCOPED_TRACE(lock.label);
    if (lock.owner == kGivenToNobody && geteuid() != 0) continue;  // only root gives files away
    InstallHeadlessBackends();
    gSaveDir.clear();
    TempFolder runtime, elsewhere;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    const std::string path = runtime.Path() + "/skyvelle-" + std::to_string(getuid()) + ".lock";
    if (lock.make) {
      ASSERT_TRUE(lock.make(path, elsewhere.Path()));
    }
    const int theirs = lock.owner != kThisUser ? open(path.c_str(), O_RDWR | O_CREAT, 0666) : -1;
    if (lock.owner != kThisUser) {
      ASSERT_EQ(flock(theirs, LOCK_EX | LOCK_NB), 0);
    }
    if (lock.owner == kPlayedAsAnotherUser) gLockFileOwner = AnotherUser;
    if (lock.owner == kGivenToNobody) {
      ASSERT_EQ(fchown(theirs, 65534, 65534), 0);
    }
    HeadlessInput().SetWantsSingleInstance(true);
    HeadlessInput().RequestClose();
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(), 0) << "the game runs";
    const std::string told = testing::internal::GetCapturedStderr();
    const std::string said = "start: the single-instance lock is passed over: ";
    EXPECT_EQ(TimesTold(told, said), lock.problem ? 1 : 0) << told;
    if (lock.problem) {
      EXPECT_NE(told.find(said + path + lock.problem + "; the game runs without it\n"), std::string::npos) << told;
    }
    EXPECT_EQ(told.find("already running"), std::string::npos);
    EXPECT_FALSE(Exists(elsewhere.Path() + "/made"));
    if (theirs >= 0) close(theirs);
    unsetenv("XDG_RUNTIME_DIR");
  }
}

// A "game.lock" in the save folder that is a folder or a FIFO stops the
// start, as a linked one does, with a message naming it; no file of the save
// folder is touched.
TEST_F(WholeProgramTest, ASaveFolderLockThatIsNoFileStopsTheStartNamingIt) {
  struct NoFile {
    const char* label;
    bool (*make)(const std::string& path);
    const char* kind;
  };
  const NoFile kLocks[] = {
      {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }, "a folder"},
      {"a FIFO", MakeFifo, "a FIFO"},
  };
  MakeSaveFolders();
  const std::string lockPath = SaveDir() + "/game.lock";
  for (const NoFile& lock : kLocks) {
    SCOPED_TRACE(lock.label);
    InstallHeadlessBackends();
    ASSERT_TRUE(lock.make(lockPath));
    HeadlessInput().RequestClose();  // should it start after all, it ends at once
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(), -1);  // the program exits with 1
    const std::string text = "Skyvelle - Vortane!! cannot lock its save folder: " + lockPath + " is " + lock.kind +
                             ", not a file the game can lock. Remove it and start again.";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), text + "\n");
    EXPECT_EQ(HeadlessInput().ErrorMessages(), std::vector<std::wstring>{Utf8ToWide(text)});
    EXPECT_FALSE(Exists(ConfigPath())) << "no file of the save folder is touched";
    ASSERT_EQ(std::remove(lockPath.c_str()), 0);
  }
}

// A save folder lock that cannot be made there (a read-only save folder) is
// passed over with its reason, once, and the game runs.
TEST_F(WholeProgramTest, ASaveFolderLockThatCannotBeMadeIsPassedOverAndTold) {
  MakeSaveFolders();
  ASSERT_EQ(chmod(Home().c_str(), 0755), 0);
  ASSERT_EQ(chmod(SaveDir().c_str(), 0555), 0);
  const bool held = HoldsForAPlainUser([&] {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(InitApplication());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        TimesTold(told, "save: the save folder's lock is passed over: " + SaveDir() +
                            "/game.lock cannot be opened: " + std::strerror(EACCES) + "; the game runs without it\n"),
        1)
        << told;
  });
  EXPECT_TRUE(held);
  chmod(SaveDir().c_str(), 0755);
}

}  // namespace
