#pragma once
// Fixes the number and date forms of the whole program to en-US once at start, before the first
// scene, so that nothing the game writes or parses depends on the device's settings.
namespace hw {

class CultureSetter {
  public:
    static void Initialize();
};

}  // namespace hw
