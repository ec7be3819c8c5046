#pragma once
// GameRegistration: every registration function of the engine and the game, in layer order
// (platform/runtime/Registration.h).
//
// RegisterAll() runs them; the program's entry point and every tool or test that starts the game
// call it before the first scene is built. It runs them once per process: a later call does
// nothing, so fixtures that start the game again in the same process may call it each time.
// Require() throws std::logic_error naming each registration that has not run (the game's scenes
// ask it before they build anything).
#include <string>
#include <vector>

namespace GameRegistration {

void RegisterAll();
void Require();
// The names of the registrations RegisterAll runs, in order.
std::vector<std::string> Names();

}  // namespace GameRegistration
