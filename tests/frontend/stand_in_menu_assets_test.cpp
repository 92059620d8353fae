// The menu, logo and conversation files the front end loads are all in the
// stand-in archives beside the game, and the packed scripts play.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/input.h"
#include "archive/archive_routing_fixture.h"
#include "assets/asset_manifest.h"
#include "frontend/menu.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/load_log.h"
#include "presentation/conversation.h"

namespace {

class StandInMenuAssets : public ArchiveRoutingTest {
 protected:
  void SetUp() override {
    ArchiveRoutingTest::SetUp();
    InstallHeadlessBackends();
    scope_.reset();
    scope_ = std::make_unique<archive_test::WorkingFolderScope>(GameDir());
  }
  void TearDown() override {
    EndConversation();
    ArchiveRoutingTest::TearDown();
  }
};

TEST_F(StandInMenuAssets, EveryMenuPictureLoads) {
  LoadMenuImages();
  const MenuImages& m = gMenu.images;
  const int sheets[] = {m.logo,           m.zuli,           m.background,     m.line,      m.text,
                        m.menuItem,       m.difficultyItem, m.difficultyZuli, m.stageZuli, m.slotItem,
                        m.settingItem,    m.formationName,  m.formationPlate, m.gradation, m.configItem,
                        m.controllerItem, m.replayItem,     m.roomSheet,      m.roomLabel, m.trophyNames,
                        m.star,           m.style,          m.inputFont,      m.padButton};
  for (int handle : sheets) EXPECT_NE(handle, -1);
  for (int handle : m.trophyGrades) EXPECT_NE(handle, -1);
  for (int handle : m.manualPages) EXPECT_NE(handle, -1);
  for (int code = 0; code < LETTER_PICTURE_COUNT; ++code) EXPECT_NE(m.letters[code], -1) << code;
  EXPECT_NE(LoadImageFile(L".\\model\\LOGO\\kelvo.bmp", 0), -1);
  EXPECT_NE(LoadImageFile(L".\\model\\LOGO\\farune.bmp", 0), -1);
  DeleteAllImages();
}

TEST_F(StandInMenuAssets, EveryScriptTheGameStartsPlaysWithItsPictures) {
  const wchar_t* scripts[] = {L"stage011.txt", L"stage012.txt",      L"stage013.txt",      L"stage021.txt",
                              L"stage022.txt", L"stage023.txt",      L"stage031.txt",      L"stage033.txt",
                              L"stage041.txt", L"stage042.txt",      L"stage043true.txt",  L"stage051.txt",
                              L"stage052.txt", L"stage052true1.txt", L"stage052true2.txt", L"stage052true3.txt",
                              L"stage053.txt", L"会話テスト２.txt",  L"shop00.txt",        L"shop01.txt"};
  InputStates held = {};
  held[INPUT_SLOW] = KEY_HELD;
  for (const wchar_t* script : scripts) {
    StartConversation(script);
    ASSERT_EQ(gConversationActive, 1) << std::wstring(script).size();
    EXPECT_GE(gConversation.actions.size(), 2u);
    for (const auto& portrait : gConversation.portraits) EXPECT_NE(portrait.second, -1);
    for (int i = 0; i < 3; ++i) EXPECT_NE(gConversation.balloonImages[i], -1);
    EXPECT_FALSE(gConversation.actions[0].text.empty());
    // Holding slow runs through at ten steps an action.
    const int steps = static_cast<int>(gConversation.actions.size()) * 10;
    for (int i = 0; i < steps && gConversationActive; ++i) StepConversation(&held);
    EXPECT_EQ(gConversationActive, 0);
  }
}

// The game's files as loose folders beside the program, with no archive
// there (how the original game's own files are used): the routing reads the
// plain files, so every menu picture, a script with its portraits, a sound
// and a model load from the folders the build staged before packing.
class LooseFolderAssets : public ArchiveRoutingTest {
 protected:
  void SetUp() override {
    ArchiveRoutingTest::SetUp();
    InstallHeadlessBackends();
    scope_.reset();
    scope_ = std::make_unique<archive_test::WorkingFolderScope>(AssetStagingDir());
    ClearFailedKitLoads();
  }
  void TearDown() override {
    EndConversation();
    DeleteAllImages();
    ClearFailedKitLoads();
    ArchiveRoutingTest::TearDown();
  }
};

TEST_F(LooseFolderAssets, TheGameReadsItsFilesFromLooseFoldersWhenNoArchiveIsThere) {
  ASSERT_FALSE(std::ifstream(AssetStagingDir() + "/model.dat").good()) << "the staging folder holds no archive";
  LoadMenuImages();
  EXPECT_NE(gMenu.images.menuItem, -1);
  EXPECT_NE(gMenu.images.inputFont, -1);
  for (int handle : gMenu.images.manualPages) EXPECT_NE(handle, -1);
  EXPECT_NE(LoadImageFile(L".\\model\\SYSTEM\\サイド.bmp", 0), -1) << "a path with Japanese names";
  EXPECT_NE(LoadSoundFile(L".\\se\\1up.wav", 1), -1);
  StartConversation(L"stage011.txt");
  EXPECT_EQ(gConversationActive, 1);
  for (const auto& portrait : gConversation.portraits) EXPECT_NE(portrait.second, -1);
  EXPECT_TRUE(FailedKitLoads().empty()) << FailedKitLoads().size() << " loads failed";
}

}  // namespace
