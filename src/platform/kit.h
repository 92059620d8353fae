// The multimedia kit: the narrow set of operations through which the game
// reaches the window, drawing, text, sound, input, timing and files.
//
// Every image, sound, font, model and text file is an int handle; -1 means
// none or failure (text files opened with OpenFileForRead return 0 instead).
// Draw state (blend mode, brightness, clip, draw target, filter) is global and
// stays until changed. The operations run on one of two backends: the real
// SDL2/OpenGL one, or the headless one used by tests, replays and benchmarks.
#pragma once

#include <cstdint>
#include <ctime>

// ---- constants --------------------------------------------------------------
constexpr int KIT_BACK_BUFFER = -2;  // SetDrawTarget: the window's back buffer

constexpr int BLEND_NONE = 0;
constexpr int BLEND_ALPHA = 1;
constexpr int BLEND_ADD = 2;

constexpr int FILTER_NEAREST = 0;
constexpr int FILTER_BILINEAR = 1;

constexpr int PLAY_TYPE_BACK = 1;  // play once, in the background
constexpr int PLAY_TYPE_LOOP = 3;  // play in a loop

constexpr int SAVE_TYPE_BMP = 0;

constexpr int KEY_CODE_COUNT = 256;  // DirectInput key codes 0..255
constexpr int KEY_CODE_PRINT_SCREEN = 183;

constexpr int PAD_INPUT_1 = 1;                  // the first pad
constexpr int PAD_INPUT_KEY_AND_PAD1 = 0x1001;  // pad 1 together with the keys mapped to it

// ---- timing and random numbers ----------------------------------------------
int GetMillisecondCount();
void WaitMilliseconds(int milliseconds);
// The local date and time now, as the replays are dated with it.
std::tm GetLocalTime();
// 0..n inclusive from the one shared generator; n = 0 still takes a draw.
int RandomInt(int n);
void SeedRandom(int seed);

// ---- window and start-up ----------------------------------------------------
int SetWindowTitle(const wchar_t* title);
int SetWindowIconResource(int resourceId);
int SetRunWhenInactive(int flag);
int SetWindowStyle(int style);
int SetAllowMultipleInstances(int flag);
// Takes the single-instance lock now, before the program touches any file
// (InitializeKit takes it otherwise). 0 when held or not wanted, -1 when
// another instance holds it. A lock file that cannot be used (a link, a
// folder, a FIFO, another user's file, no locks there) is passed over and
// the game runs.
int TakeSingleInstanceLock();
// Why the single-instance lock was passed over, as told to the player
// ("<lock file> is a FIFO", "... belongs to another user", "... cannot be
// opened: <reason>"); empty when it was taken or not wanted.
const char* SingleInstanceLockProblem();
// The user a single-instance lock file must belong to: this process's.
// Tests replace it to play a file another user made; InstallHeadlessBackends
// puts it back.
extern unsigned (*gLockFileOwner)();
// Holds an exclusive lock on the file `lockName` in `gameFolder` until
// shutdown, so that two instances never work on that folder's files, even
// with different runtime folders. One folder at a time: locking another
// releases the first.
constexpr int FOLDER_LOCK_HELD = 1;
// Not locked, and the game runs as it did before it had the lock: nothing
// to lock, or the file cannot be made or locked there.
constexpr int FOLDER_LOCK_NONE = 0;
constexpr int FOLDER_LOCK_TAKEN = -1;  // another process holds it
// The lock file is a symbolic link: it is not followed, so nothing is made
// or locked wherever it points.
constexpr int FOLDER_LOCK_LINKED = -2;
// A folder, FIFO, socket or device has the lock file's name.
constexpr int FOLDER_LOCK_NOT_A_FILE = -3;
int LockFolderForInstance(const wchar_t* gameFolder, const wchar_t* lockName);
// Why the last LockFolderForInstance did not hold its lock, as told to the
// player ("<lock file> is a folder", "... cannot be locked: <reason>");
// empty when it did, when nothing was to be locked, or when another process
// holds it.
const char* FolderLockProblem();
// An error message box under the window title, when a display is up; the
// caller writes its own line on stderr.
void ShowErrorMessageBox(const wchar_t* text);
int SetLogFileOutput(int flag);
int SetImageCreateFlag(int flag);
// Starts the kit: display, sound, input, archive routing. -1 on failure
// (no usable display, or a second instance refused).
int InitializeKit();
int ShutdownKit();
// Lets the platform process window messages; non-zero once the window closed.
int ProcessWindowMessages();
bool IsWindowActive();
// 0 done; -1 the colour depth was not available; -2 fell back to 16 bits.
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
// flag 1 window, 0 full screen. 0 done; -2 full screen holds; other: unchanged.
int ChangeWindowMode(int windowFlag);

struct KitDisplayMode {
  int width;
  int height;
  int colorBits;
  int refreshRate;
};
// Display mode number `index` (0, 1, 2 ... until false).
bool EnumerateDisplayModes(int index, KitDisplayMode* mode);
void GetDesktopSize(int* width, int* height);

// ---- images and draw targets -----------------------------------------------
int LoadImageFile(const wchar_t* path, int flag);
// Releases any handle: image, render target, sound, font, model, text file.
int DeleteHandle(int handle, int flag = 0);
int DeleteAllImages();
int GetImageSize(int handle, int* width, int* height);
int CreateOffscreenImage(int width, int height, int alphaFlag);
int CreateBlankImage(int width, int height, int alphaFlag);
int SetDrawTarget(int handle);
int GetDrawTarget();
// Clears the draw target (colour and depth).
int ClearScreen();
int PresentFrame();
// Copies (x1, y1)-(x2, y2) of the current draw target into an image at (0, 0).
int CopyScreenToImage(int x1, int y1, int x2, int y2, int image);
// Saves (x1, y1)-(x2, y2) of the current draw target as a picture file.
int SaveDrawScreen(int x1, int y1, int x2, int y2, const wchar_t* path, int saveType, int quality, int flag, int extra);
// The colour key of every picture loaded from here on (black until set).
int SetTransparentColor(int r, int g, int b);
int GetTransparentColor(int* r, int* g, int* b);
int SetFilterMode(int mode);

// ---- 2D drawing ---------------------------------------------------------------
// Top-left corner at (x, y).
int DrawImage(int x, int y, int handle, int transFlag);
// Centred at (x, y), scaled, turned clockwise by `angle` radians, mirrored
// horizontally when mirrorFlag is set.
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transFlag, int mirrorFlag = 0);
// Same, with a position below the pixel.
int DrawImageRotatedF(float x, float y, double scale, double angle, int handle, int transFlag, int mirrorFlag = 0);
// The part (srcX, srcY, width, height) of an image, top-left at (x, y).
int DrawImagePart(int x, int y, int srcX, int srcY, int width, int height, int handle, int transFlag,
                  int mirrorFlag = 0);
int DrawImageMirrored(int x, int y, int handle, int transFlag);
// The whole image stretched into (x1, y1)-(x2, y2).
int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transFlag);
// The whole image mapped onto four corners: top-left, top-right,
// bottom-right, bottom-left. Degenerate quads draw nothing visible.
int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transFlag);
// A part of an image, rotated and scaled about its centre at (x, y).
int DrawImagePartRotated(int x, int y, int srcX, int srcY, int width, int height, double scale, double angle,
                         int handle, int transFlag, int mirrorFlag = 0);

// mode 0 none, 1 alpha (value = opacity), 2 additive (value = strength);
// values above 255 are taken as 255, below 0 as 0.
int SetBlendMode(int mode, int value);
// Multiplies drawn colours; 255 each leaves them unchanged.
int SetDrawBrightness(int r, int g, int b);
int SetClipRect(int x1, int y1, int x2, int y2);
int ResetClipRect();

uint32_t MakeColorCode(int r, int g, int b);
// Right and bottom exclusive.
int DrawRectangle(int x1, int y1, int x2, int y2, uint32_t color, int fillFlag);
int DrawCircleShape(int x, int y, int radius, uint32_t color, int fillFlag, int thickness = 1);
int DrawLineSegment(int x1, int y1, int x2, int y2, uint32_t color, int thickness = 1);

// ---- text -------------------------------------------------------------------
// fontType: 0 plain, 1 edged, 2 anti-aliased, 3 anti-aliased with an edge.
// -1 for size, thickness, character set or edge size means the default.
int CreateFontToHandle(const wchar_t* face, int size, int thickness, int fontType, int charSet, int edgeSize,
                       int italic, int reuseHandle);
int SetDefaultFontType(int fontType);
int DrawTextWithFont(int x, int y, const wchar_t* text, uint32_t color, int fontHandle, uint32_t edgeColor = 0);
// printf-style text in the default font.
int DrawFormattedText(int x, int y, uint32_t color, const wchar_t* format, ...);
int GetTextWidth(const wchar_t* text, int length, int fontHandle);

// ---- sound --------------------------------------------------------------------
// bufferCount: how many instances of the sound may play at once.
int LoadSoundFile(const wchar_t* path, int bufferCount);
int PlaySoundHandle(int handle, int playType, int fromStart);
int StopSoundHandle(int handle);
// 0..255 is silent..full; larger values are taken as full.
int SetSoundVolume(int volume, int handle);
// Loop start in samples; -1 clears it (a loop restarts from the beginning).
int SetSoundLoopStart(int samples, int handle);
// 1 while the sound plays, 0 when stopped, -1 for no such handle.
int IsSoundPlaying(int handle);

// ---- keyboard and pads ------------------------------------------------------
bool IsKeyDown(int keyCode);
// 256 bytes indexed by DirectInput key code, 1 = down.
int GetAllKeyStates(uint8_t states[KEY_CODE_COUNT]);

// The record an XInput pad answers with.
struct XInputPadState {
  uint8_t buttons[16];  // up, down, left, right, start, back, left thumb, right thumb,
                        // left shoulder, right shoulder, two spare, A, B, X, Y
  uint8_t leftTrigger;
  uint8_t rightTrigger;
  int16_t thumbLX;
  int16_t thumbLY;  // up is positive
  int16_t thumbRX;
  int16_t thumbRY;
};
// 0 when an XInput pad answered, -1 otherwise.
int ReadXInputPad(int padNumber, XInputPadState* state);
// Digital state of a DirectInput pad: down 0x1, left 0x2, right 0x4, up 0x8,
// button k+1 (k = 0..15) is 16 << k. PAD_INPUT_KEY_AND_PAD1 merges the
// keyboard keys mapped to pad 1.
int GetPadButtons(int pad);
// Stick axes, -1000..1000, +x right, +y down.
int GetPadStick(int pad, int* x, int* y);
int GetPadRightStick(int pad, int* x, int* y);
int SetPadKeyboardMapping(int pad, int bit, int key1, int key2, int key3, int key4);
// The Windows virtual key of a DirectInput key code (0 when none).
int FindVirtualKeyForKeyCode(int keyCode);
// The unshifted character a Windows virtual key types on a US layout (letters
// upper case, numeric-pad keys their digit or operator); 0 when none.
int MapVirtualKeyToChar(int virtualKey);

// ---- text files (conversation scripts and other asset texts) ----------------
// 0 when the file cannot be opened. The text is UTF-16LE (a BOM is skipped),
// or code page 932 when it has no BOM.
int OpenFileForRead(const wchar_t* path, int asyncFlag);
// Wide formatted read in the manner of fwscanf; returns values converted or -1 at the end.
int ScanFileFormatted(int handle, const wchar_t* format, ...);
// One line without its line end, at most bufferSize - 1 characters. -1 at the end.
int ReadFileLine(int handle, wchar_t* buffer, int bufferSize);
int IsFileAtEnd(int handle);
