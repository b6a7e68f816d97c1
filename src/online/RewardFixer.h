#pragma once
// Pays the Gem bonus of the last won battle ("AddGem") into the town, 0.4 s after the town
// becomes live, through the reward path (which saves the town), and clears the key.
//
// Two files are involved, the preferences and the town file, and a kill can fall between any
// two writes. So every payout has a number: it is stored first ("AddGemPayout", flushed), the
// town is then written holding the Gems and that number as its mark, and only then are both
// keys cleared. A town that finds the number it is about to pay already in its file was written
// before the kill, and pays nothing; one that does not find it never got the Gems, and pays.
// A town file restored from its backup carries the older mark, and so pays again, rightly.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hw {

class RewardFixer : public Component {
    HW_COMPONENT(RewardFixer)
  public:
    static constexpr float kDelay = 0.4f;  // of game time

    // Tests stop a payout after this many of its three steps (number stored, town written with
    // the Gems, keys cleared) to stand for a kill at that moment.
    int steps = 3;

    void Start() override;
    // The payout Start schedules; true when Gems were granted.
    bool Payout();

  private:
    // The stored bonus, or -1 (logged) when what is stored does not read or is negative.
    static int StoredBonus();
    // Both keys gone, flushed.
    static void Clear();
    int gems_ = 0;
};

}  // namespace hw
