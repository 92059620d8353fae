// Linked into the test programs that play stages: the play field has the
// stage records and the weapon steps it reaches above it before the first
// test runs, as the game's start-up gives them. The install runs once every
// static set is made, as in the game, since it sizes some of them.
#include <gtest/gtest.h>

#include "stages/stage_registry.h"

namespace {

class StagesInstalled : public ::testing::Environment {
 public:
  void SetUp() override { InstallStages(); }
};

::testing::Environment* const kStagesInstalled = ::testing::AddGlobalTestEnvironment(new StagesInstalled);

}  // namespace
