#pragma once
// The clock of the next raid on the player's town: 14 hours after the last raid, two hours
// sooner for every attack the player started. When it runs out the warning comes once per visit
// of the town screen, and its first button starts the raid.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/io/Culture.h"

namespace hw {

class Text;

class aideftimer : public Component {
    HW_COMPONENT(aideftimer)
  public:
    static constexpr std::int64_t kRaidEvery = 50400;  // 14 hours
    static constexpr std::int64_t kSoonerBy = 7200;    // 2 hours per attack

    Ref<Text> deftimer;  // the countdown
    DateTime nextdefTime;
    bool isShowingMessage = false;

    // The countdown under the medals on the town's display.
    static Text* MakeCountdown();

    void Start() override;
    void setNextdeftime();
    void minesattacktime();
    std::int64_t getlefttime() const;
    void showdeftime();
    void onvorgansAttack(int result);
    void testattack();
};

}  // namespace hw
