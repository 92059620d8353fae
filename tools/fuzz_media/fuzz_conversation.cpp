// A conversation script over any bytes, read, played with slow held and
// drawn on the headless backend: counts and positions stay within their
// bounds and every step and draw runs clean.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "../fuzz_records/fuzz_check.h"
#include "app/input.h"
#include "fuzz_file.h"
#include "platform/backend.h"
#include "platform/paths.h"
#include "presentation/conversation.h"

namespace {

bool Setup() {
  InstallHeadlessBackends();
  const std::string conv = FuzzFolder() + "/conv";
  return mkdir(conv.c_str(), 0700) == 0;
}

void CheckBounds() {
  FUZZ_CHECK(gConversation.actions.size() <= 1024);
  for (const ConversationAction& action : gConversation.actions) {
    FUZZ_CHECK(action.stands.size() <= 32);
    FUZZ_CHECK(action.posX >= -4096 && action.posX <= 4096);
    FUZZ_CHECK(action.posY >= -4096 && action.posY <= 4096);
    for (const ConversationStand& stand : action.stands) {
      FUZZ_CHECK(stand.posX >= -4096 && stand.posX <= 4096);
      FUZZ_CHECK(stand.slide >= -4096 && stand.slide <= 4096);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  FUZZ_CHECK(ready);
  WriteFuzzFile(FuzzFolder() + "/conv/fuzz.txt", data, size);
  // Scripts are found as "conv\<name>" from the game's folder; libFuzzer
  // reads its own files by relative paths, so the folder is changed back.
  const std::wstring previous = GetWorkingFolder();
  const std::string folder = FuzzFolder();
  SetWorkingFolder(std::wstring(folder.begin(), folder.end()));
  StartConversation(L"fuzz.txt");
  CheckBounds();
  InputStates input{};
  input[INPUT_SLOW] = KEY_HELD;
  for (int step = 0; step < 200 && gConversationActive; ++step) {
    StepConversation(&input);
    DrawConversation();
  }
  EndConversation();
  gConversation.actions.clear();
  SetWorkingFolder(previous);
  return 0;
}
