#pragma once
// Developer shortcuts. AddResource grants currencies through the reward path (the passing
// alert's rewards), which also saves the town; the battle's Gem payout uses it.
namespace hw {

class CheatManager {
  public:
    // Gems, Elixir (blue) and Gold (green); amounts of 0 or less grant nothing.
    static void AddResource(int gem, int blueMinerals, int greenMinerals);
};

}  // namespace hw
