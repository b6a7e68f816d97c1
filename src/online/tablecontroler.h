#pragma once
// The league dialog: a league tab (the 18 leagues with their rewards, the player's league as
// the header, the members of the player's group with promotion and relegation places, the
// period's countdown) and a ranking tab (the game's top players, the player's rank). It opens
// empty and fills from the league answer; the account panel and the connection notice of
// StartConnect sit on top of it.
//
//   tablecontroler::Reserve();  // the town: the account side now, the dialog's place for later
//   tablecontroler::Show();     // the league button: built on its first press
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/UIDialogBase.h"

namespace hw {

class legtop;

class tablecontroler : public UIDialogBase {
    HW_COMPONENT(tablecontroler)
  public:
    static tablecontroler* instance;

    std::string legdata, topsdata;
    Ref<GameObject> fableg, fabuserleg, fabuser;  // row templates (inactive)
    Ref<RectTransform> parentLeg, parentLeguser, parentTops;
    Ref<Text> leginfoTime;
    Ref<legtop> legtopHeader;  // the Part's `legtop` field
    int LeftLegTimeSec = 0;
    Ref<Text> yourRank, youremtiyaz;
    std::vector<Ref<Toggle>> toggleButtons;
    std::vector<Ref<GameObject>> togglecontents;

    static constexpr float kLeagueRowHeight = 46;
    static constexpr float kMemberRowHeight = 40;
    static constexpr float kTopRowHeight = 40;

    // The account side of the service (StartConnect), which works from the town's start, and
    // the dialog's place in the drawing order; the dialog is built when first opened.
    static void Reserve();
    // Builds the dialog (hidden), and the StartConnect that works with it when there is none.
    static tablecontroler* Create();
    // Opens the dialog, building it on the first opening; false where the scene has none.
    static bool Show();
    static void Hide();

    void Awake() override;
    void OnDestroy() override;

    void CategorySelected();
    // False when the block does not read; rows made before the fault stay.
    bool setleg(const std::string& legstr);
    bool settops(const std::string& userstr);
    void legLeftTime();
    void leginfoclick();
    GameObject* addScroll(GameObject* theFap, RectTransform* theParent);
    // The league tab on (once the answer has been read).
    void SwitchFirstTab();

  private:
    static void ClearRows(RectTransform* parent);
    InvokeId countdown_ = 0;
};

}  // namespace hw
