// A fixture for tests that go through the file-access table: a temporary
// working folder, the settings the game makes at start-up, and a clean
// archive table afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive/archive_manager.h"
#include "archive/file_access_table.h"
#include "archive/path_routing.h"
#include "archive/routed_file.h"
#include "archive_test_support.h"
#include "platform/file_access.h"

class ArchiveRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<archive_test::WorkingFolderScope>(folder_.path());
    ResetArchiveSettings();
    SetArchiveKey(L"vomrek");
    SetArchiveExtension(L"dat");
    InstallArchiveFileReads();
    InitArchiveManager();
  }

  void TearDown() override {
    EXPECT_EQ(gRoutedFileCount, 0) << "a test left a routed file open";
    {
      ArchiveLockGuard guard(__FILE__, __LINE__);
      for (int i = 0; i < ARCHIVE_TABLE_CAPACITY; ++i) {
        if (gArchiveTable[i]) {
          EXPECT_EQ(gArchiveTable[i]->referenceCount, 0) << "a reference was left behind";
        }
      }
      PurgeArchives();
      gRouteCachePrefixLength = 0;
      gRouteCacheIndex = -1;
    }
    EXPECT_EQ(gArchiveCount, 0);
    ResetArchiveSettings();
    InstallAssetFileOps(nullptr);
    scope_.reset();
  }

  // Packs `source` (a folder inside the temporary folder) into `archive`,
  // its names in `codePage`.
  void Pack(const std::string& source, const std::string& archive, int version = 6,
            PackCompression compression = PACK_COMPRESS, uint32_t codePage = 932) {
    PackOptions options = archive_test::MakePackOptions(version, compression);
    options.codePage = codePage;
    archive_test::PackFolderToFile(folder_.path() + "/" + source, folder_.path() + "/" + archive, options);
  }

  // Forgets open archives, so a rewritten archive file is opened afresh.
  void ForgetArchives() {
    ArchiveLockGuard guard(__FILE__, __LINE__);
    PurgeArchives();
  }

  archive_test::TempFolder folder_;
  std::unique_ptr<archive_test::WorkingFolderScope> scope_;
};
