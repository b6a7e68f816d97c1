#pragma once
// The raiders of a raid on the player's town: at intervals one raider walks in from one of one
// to three points on the edge of a rectangle around the town, until the raid's count is sent.
// More town-hall levels send more raiders and more kinds; a harder raid sends them faster and
// from fewer points. Timing runs on the battle's fixed steps; every draw comes from the
// battle's rule stream.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hw {

class aiattacker : public Component {
    HW_COMPONENT(aiattacker)
  public:
    static aiattacker* instance;

    Vec3 position{44, 0, 44};  // size of the entry rectangle, centred on the origin
    float hardness = 0.1f;
    int THLevel = 1;
    int maxunit = 10;
    std::vector<Vec3> rposes;
    float period = 1;  // seconds between raiders
    int sent = 0;

    void Awake() override;
    void OnDestroy() override;  // the instance never outlives the raiders
    void FixedUpdate() override;

    // Draws the raid (count, interval, entry points) and starts sending.
    void Begin();
    int getmaxunit();
    float randomtimer();
    Vec3 randomposer();
    int randomuniter();
    void unitmaker();
    void unitadder(int unitid, Vec3 unitpos);
    bool running() const { return running_; }

  private:
    bool running_ = false;
    float wait_ = 0;
};

}  // namespace hw
