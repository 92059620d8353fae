// Start-up, shutdown, window, timing and the installed backends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/archive_hooks.h"
#include "platform/backend.h"
#include "platform/backend3d.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/load_log.h"
#include "platform/paths.h"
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
  int folderLock = -1;
  std::string folderLockPath;
};
KitSettings gKit;

// A second instance is refused through an exclusive lock on a file in the
// user's runtime folder; the lock ends with the process.
bool TakeInstanceLock() {
  if (gKit.instanceLock >= 0) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = runtime && *runtime ? runtime : "/tmp";
  std::string path = folder + "/skyvelle-" + std::to_string(getuid()) + ".lock";
  // Never through a link, which could make the file wherever it points.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;  // no lock file possible: do not refuse to run
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  gKit.instanceLock = fd;
  return true;
}

void ReleaseFolderLock() {
  if (gKit.folderLock >= 0) close(gKit.folderLock);
  gKit.folderLock = -1;
  gKit.folderLockPath.clear();
}

void ReleaseInstanceLock() {
  if (gKit.instanceLock >= 0) close(gKit.instanceLock);
  gKit.instanceLock = -1;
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
  if (!gameFolder || !*gameFolder || !lockName || !*lockName) return FOLDER_LOCK_NONE;
  const std::string path = MapGamePath(std::wstring(gameFolder) + L"\\" + lockName);
  if (gKit.folderLock >= 0 && path == gKit.folderLockPath) return FOLDER_LOCK_HELD;
  ReleaseFolderLock();
  // A link is not followed: it would make and lock a file outside the folder.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return errno == ELOOP ? FOLDER_LOCK_LINKED : FOLDER_LOCK_NONE;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    // Another process holds it; any other failure is a file system without
    // locks, where the game runs as it did before it had this lock.
    return error == EWOULDBLOCK ? FOLDER_LOCK_TAKEN : FOLDER_LOCK_NONE;
  }
  gKit.folderLock = fd;
  gKit.folderLockPath = path;
  return FOLDER_LOCK_HELD;
}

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
