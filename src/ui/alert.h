#pragma once
// The passing alert (one line near the top of the screen that blinks, stays a few seconds and
// fades out), the Gem offers (Gems for a missing resource, Gems to finish the cheapest running
// work when every builder is busy) and rewards.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class Building;
class Text;
class UIDialogBase;

class alert : public Component {
    HW_COMPONENT(alert)
  public:
    static alert* instance;

    Ref<Text> alerttext;
    Ref<UIDialogBase> owner;  // the dialog the alert was shown over; it goes with it
    bool owned = false;
    bool showing = false;
    float fadespeed = 2;
    float waitforfade = 4;
    float blinkspeed = 0.2f;
    Color firstcolor = Color::White();
    int addgem = 0, addblue = 0, addgreen = 0, addspeed = 0, addtime = 0;

    void Awake() override;
    void Update() override;

    // Static forms reach the scene's alert; without one the text goes to the log.
    static void showalert(const std::string& mess);
    static void GemResource(int IType, int price);
    static void GemLastWork();
    static void GemDialog(int gem, Building* lastbuilding);
    static void AddRewards(int _gem, int _blue, int _green);

    void _showalert(const std::string& mess);
    void addrewards();
    static int getSpeedlefttime();

    // The Gems GemResource would ask for, or -1 when the storage cannot hold the price.
    static int GemsForMissing(int IType, int price);
    // The busy builder whose work costs the fewest Gems to finish, and that count.
    static std::pair<Building*, int> CheapestWork();

  private:
    void Clear();
    Routine Blink();
    Routine FadeTimer();
};

}  // namespace hw
