#include <gtest/gtest.h>

#include "app/GameWiring.h"

namespace {
// Every test runs with the layers connected as the game connects them at start-up, whether
// it builds the whole game or only the few managers it needs.
class GameWiringEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GameWiring::Connect(); }
};

[[maybe_unused]] ::testing::Environment* const wiring = ::testing::AddGlobalTestEnvironment(new GameWiringEnvironment);
} // namespace
