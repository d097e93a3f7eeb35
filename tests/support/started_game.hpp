// The whole game started as a player starts it, from the shipped scenes with no adverts: the
// outer scene on the stage and its start-up run, so the start scene is read and on show.
#pragma once

#include <memory>

#include "app/app.hpp"

namespace test {

// Null, with the start's error reported as a failure of the test, when the game does not start.
std::unique_ptr<app::App> startedGame();

}  // namespace test
