#pragma once
// When the game data cannot be read the town cannot start: the window shows what failed (which
// file, which element) instead of staying blank, and the program ends with a non-zero code.
namespace hw {

// Makes a definition-database failure show its message on a screen of its own.
void InstallStartFailureScreen();
// True once a start failure was shown in this run.
bool StartFailed();

}  // namespace hw
