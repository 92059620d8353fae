// Start-up, shutdown, window, timing and the installed backends.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/archive_hooks.h"
#include "platform/backend.h"
#include "platform/backend3d.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/load_log.h"
#include "platform/paths.h"
#include "platform/plain_file.h"
#include "platform/resources.h"
#include "platform/text_codec.h"

namespace {

HeadlessRender* gHeadlessRender = new HeadlessRender();
HeadlessAudio* gHeadlessAudio = new HeadlessAudio();
HeadlessSystem* gHeadlessSystem = new HeadlessSystem();

RenderBackend* gRender = gHeadlessRender;
AudioBackend* gAudio = gHeadlessAudio;
SystemBackend* gSystem = gHeadlessSystem;

struct KitSettings {
  std::wstring title = L"";
  int iconResource = -1;
  bool allowMultipleInstances = true;
  bool started = false;
  int instanceLock = -1;
  std::string instanceLockProblem;  // why it was passed over
  int folderLock = -1;
  std::string folderLockPath;
  std::string folderLockProblem;  // why the last folder lock was not held
};
KitSettings gKit;

unsigned ThisUser() { return geteuid(); }

// A lock file as opened: its descriptor and owner, or -1 with why not
// (FOLDER_LOCK_LINKED or FOLDER_LOCK_NOT_A_FILE for what has its name, else
// FOLDER_LOCK_NONE) and that reason as told.
struct OpenedLock {
  int fd = -1;
  unsigned owner = 0;
  int refusal = FOLDER_LOCK_NONE;
  std::string problem;
};

// Opens the lock file, making it when missing. Never through a link, which
// could make the file wherever it points, nor waiting on a FIFO; only a
// regular file is a lock file.
OpenedLock OpenLockFile(const std::string& path, mode_t mode) {
  OpenedLock lock;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, mode);
  const int error = errno;
  struct stat st;
  const bool found = fd >= 0 ? fstat(fd, &st) == 0 : lstat(path.c_str(), &st) == 0;
  if (found && !S_ISREG(st.st_mode)) {
    lock.refusal = S_ISLNK(st.st_mode) ? FOLDER_LOCK_LINKED : FOLDER_LOCK_NOT_A_FILE;
    lock.problem = path + " is " + NonRegularFileKind(st.st_mode);
    if (S_ISLNK(st.st_mode)) lock.problem += ", which the game does not follow";
  } else if (fd < 0) {
    lock.problem = path + " cannot be opened: " + std::strerror(error);
  } else {
    lock.fd = fd;
    lock.owner = found ? st.st_uid : ThisUser();
    return lock;
  }
  if (fd >= 0) close(fd);
  return lock;
}

// Takes the exclusive lock on an opened lock file: FOLDER_LOCK_HELD, else
// the file is closed and another process holds it (FOLDER_LOCK_TAKEN) or the
// file system has no locks (FOLDER_LOCK_NONE, `problem` saying so).
int HoldLock(const std::string& path, int fd, std::string* problem) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return FOLDER_LOCK_HELD;
  const int error = errno;
  close(fd);
  if (error == EWOULDBLOCK) return FOLDER_LOCK_TAKEN;
  *problem = path + " cannot be locked: " + std::strerror(error);
  return FOLDER_LOCK_NONE;
}

// A second instance is refused through an exclusive lock on a file in the
// user's runtime folder; the lock ends with the process. A lock file that
// cannot be used is passed over, once, and the game runs: one that another
// user made in a shared folder (/tmp) would otherwise keep this user's game
// from starting.
bool TakeInstanceLock() {
  if (gKit.instanceLock >= 0 || !gKit.instanceLockProblem.empty()) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = runtime && *runtime ? runtime : "/tmp";
  std::string path = folder + "/skyvelle-" + std::to_string(getuid()) + ".lock";
  OpenedLock lock = OpenLockFile(path, 0600);
  if (lock.fd >= 0 && lock.owner != gLockFileOwner()) {
    close(lock.fd);
    lock.fd = -1;
    lock.problem = path + " belongs to another user";
  }
  if (lock.fd < 0) {
    gKit.instanceLockProblem = lock.problem;
    return true;
  }
  const int held = HoldLock(path, lock.fd, &gKit.instanceLockProblem);
  if (held == FOLDER_LOCK_HELD) gKit.instanceLock = lock.fd;
  return held != FOLDER_LOCK_TAKEN;
}

void ReleaseFolderLock() {
  if (gKit.folderLock >= 0) close(gKit.folderLock);
  gKit.folderLock = -1;
  gKit.folderLockPath.clear();
}

void ReleaseInstanceLock() {
  if (gKit.instanceLock >= 0) close(gKit.instanceLock);
  gKit.instanceLock = -1;
  gKit.instanceLockProblem.clear();
  ReleaseFolderLock();
}

bool LoadIcon(ImagePixels* icon) {
  if (gKit.iconResource < 0) return false;
  const EmbeddedResource* res = FindEmbeddedResource(std::to_string(gKit.iconResource).c_str(), "ICON");
  if (!res) return false;
  std::vector<uint8_t> bytes(res->data, res->data + res->size);
  return DecodeBmp(bytes, icon);
}

}  // namespace

unsigned (*gLockFileOwner)() = ThisUser;

RenderBackend* GetRenderBackend() { return gRender; }
AudioBackend* GetAudioBackend() { return gAudio; }
SystemBackend* GetSystemBackend() { return gSystem; }

void InstallBackends(RenderBackend* render, AudioBackend* audio, SystemBackend* system) {
  if (render) gRender = render;
  if (audio) gAudio = audio;
  if (system) gSystem = system;
}

void InstallHeadlessBackends() {
  ReleaseAllHandles();
  delete gHeadlessRender;
  delete gHeadlessAudio;
  delete gHeadlessSystem;
  gHeadlessRender = new HeadlessRender();
  gHeadlessAudio = new HeadlessAudio();
  gHeadlessSystem = new HeadlessSystem();
  gRender = gHeadlessRender;
  gAudio = gHeadlessAudio;
  gSystem = gHeadlessSystem;
  ReleaseInstanceLock();
  gKit = KitSettings();
  gLockFileOwner = ThisUser;
  ClearFailedKitLoads();
  InstallHeadlessRender3D();
  CurrentDrawState() = KitDrawState();
  SetTransparentColor(0, 0, 0);
  SetDrawTarget(KIT_BACK_BUFFER);
}

HeadlessRender& Headless() { return *gHeadlessRender; }
HeadlessAudio& HeadlessSound() { return *gHeadlessAudio; }
HeadlessSystem& HeadlessInput() { return *gHeadlessSystem; }

int GetMillisecondCount() { return gSystem->Milliseconds(); }

std::tm SystemBackend::LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  return local;
}

std::tm GetLocalTime() { return gSystem->LocalTime(); }

void WaitMilliseconds(int milliseconds) {
  if (milliseconds > 0) gSystem->Wait(milliseconds);
}

int SetWindowTitle(const wchar_t* title) {
  gKit.title = title ? title : L"";
  if (gKit.started) gSystem->SetTitle(gKit.title);
  return 0;
}

int SetWindowIconResource(int resourceId) {
  gKit.iconResource = resourceId;
  return 0;
}

int SetRunWhenInactive(int) { return 0; }  // the game always keeps running
int SetWindowStyle(int) { return 0; }
int SetLogFileOutput(int) { return 0; }  // the kit writes no log file
int SetImageCreateFlag(int) { return 0; }

int SetAllowMultipleInstances(int flag) {
  gKit.allowMultipleInstances = flag != 0;
  return 0;
}

int LockFolderForInstance(const wchar_t* gameFolder, const wchar_t* lockName) {
  gKit.folderLockProblem.clear();
  if (!gameFolder || !*gameFolder || !lockName || !*lockName) return FOLDER_LOCK_NONE;
  const std::string path = MapGamePath(std::wstring(gameFolder) + L"\\" + lockName);
  if (gKit.folderLock >= 0 && path == gKit.folderLockPath) return FOLDER_LOCK_HELD;
  ReleaseFolderLock();
  const OpenedLock lock = OpenLockFile(path, 0666);
  if (lock.fd < 0) {
    gKit.folderLockProblem = lock.problem;
    return lock.refusal;
  }
  // Any failure but another holder is a file system without locks, where
  // the game runs as it did before it had this lock.
  const int held = HoldLock(path, lock.fd, &gKit.folderLockProblem);
  if (held != FOLDER_LOCK_HELD) return held;
  gKit.folderLock = lock.fd;
  gKit.folderLockPath = path;
  return FOLDER_LOCK_HELD;
}

const char* FolderLockProblem() { return gKit.folderLockProblem.c_str(); }

const char* SingleInstanceLockProblem() { return gKit.instanceLockProblem.c_str(); }

int TakeSingleInstanceLock() {
  if (gKit.allowMultipleInstances || !gSystem->WantsSingleInstance()) return 0;
  return TakeInstanceLock() ? 0 : -1;
}

void ShowErrorMessageBox(const wchar_t* text) { gSystem->ShowErrorMessage(gKit.title, text ? text : L""); }

int InitializeKit() {
  if (gKit.started) return 0;
  if (TakeSingleInstanceLock() != 0) return -1;
  ImagePixels icon;
  bool hasIcon = LoadIcon(&icon);
  if (!gSystem->Start(gKit.title, hasIcon ? &icon : nullptr)) {
    ReleaseInstanceLock();
    return -1;
  }
  if (!gRender->Start(800, 600)) {
    gSystem->Stop();
    ReleaseInstanceLock();
    return -1;
  }
  gAudio->Start();  // no audio device: the game runs silent
  // Every file the kit opens from here on goes through the archive routing.
  if (gArchiveAccessHooks.start) gArchiveAccessHooks.start();
  gKit.started = true;
  SetDrawTarget(KIT_BACK_BUFFER);
  return 0;
}

int ShutdownKit() {
  if (!gKit.started) return 0;
  StopKit3D();
  ReleaseAllHandles();
  gAudio->Stop();
  gRender->Stop();
  gSystem->Stop();
  if (gArchiveAccessHooks.stop) gArchiveAccessHooks.stop();
  ReleaseInstanceLock();
  gKit.started = false;
  return 0;
}

int ProcessWindowMessages() { return gSystem->PumpEvents() ? 1 : 0; }
bool IsWindowActive() { return gSystem->IsActive(); }

int SetScreenMode(int width, int height, int colorBits, int refreshRate) {
  return gSystem->SetScreenMode(width, height, colorBits, refreshRate);
}

int ChangeWindowMode(int windowFlag) { return gSystem->ChangeWindowMode(windowFlag); }

bool EnumerateDisplayModes(int index, KitDisplayMode* mode) {
  return mode && gSystem->EnumerateDisplayModes(index, mode);
}

void GetDesktopSize(int* width, int* height) { gSystem->GetDesktopSize(width, height); }
