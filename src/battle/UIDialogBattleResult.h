#pragma once
// The result of a battle: victory or defeat, the stars, what was won or lost (Gold, Elixir,
// medals and, for a won attack, the Gem bonus), the troops lost, and the buttons back to the
// town and to watch the battle again.
#include <string>

#include "platform/core/Object.h"
#include "ui/UIDialogBase.h"

namespace hw {

class Sprite;
class Text;
struct BattleSnapshot;

class UIDialogBattleResult : public UIDialogBase {
    HW_COMPONENT(UIDialogBattleResult)
  public:
    static UIDialogBattleResult* instance;

    Ref<Text> textTitle, textInfo, textNoCasualties;
    Ref<GameObject> trRootReward, trRootCasualties, starsParent, goReplay, goCasualtiesCaption;
    bool GameWin = false;

    static UIDialogBattleResult* Create();
    static void Show(bool _GameWin, int _stars);
    static void Hide();

    void Awake() override;
    void OnDestroy() override;
    void OnButtonOk();
    void OnButtonReplay();

  private:
    void Reset(const BattleSnapshot& s);
    GameObject* AddEntry(GameObject* parent, const Sprite* icon, const std::string& text, int index,
                         float& delay);
};

}  // namespace hw
