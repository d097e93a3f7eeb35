// The game start that tests of the running game share.
#include "tests/support/started_game.hpp"

#include <gtest/gtest.h>

namespace test {

std::unique_ptr<app::App> startedGame() {
  app::AppOptions options;
  options.scenes = DRESSUP_SCENES;
  options.ads = "none";
  auto game = std::make_unique<app::App>(options);
  if (!game->start()) {
    ADD_FAILURE() << "the game did not start: " << game->startError();
    return nullptr;
  }
  game->loop().runPending();
  return game;
}

}  // namespace test
