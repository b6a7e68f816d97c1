#pragma once
// The building command bar: when a building is selected a row of buttons slides up from the
// bottom with a caption naming the building and its level. Which buttons appear follows the
// building's state (placing a purchase: OK and Cancel; a finished building: Info, Upgrade and
// Train for the barracks; a running job: Cancel and an instant finish for Gems; scenery:
// Remove). Each button shows its price, red while the player cannot pay it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hw {

class Building;
class BuildingDef;
class GameObject;
class Image;
class Text;
class Transform;
struct PayDef;

enum class CommandType {
    None = 0,
    Create = 1,
    CreateCancel = 2,
    Info = 3,
    Upgrade = 4,
    UpgradeCancel = 5,
    UpgradeFinish = 6,
    Remove = 7,
    RemoveCancel = 8,
    RemoveFinish = 9,
    Boost = 10,
    BoostAll = 11,
    Training = 12,
    Research = 13
};

// What one button of the bar stands for, before it is built.
struct CommandSpec {
    std::string symbol;  // atlas sprite
    std::string label;   // localisation id
    int payType = -1;    // PayType; -1 none
    int price = 0;
    CommandType ct = CommandType::None;
    bool operator==(const CommandSpec&) const = default;
};

// One built button.
struct CommandButton {
    Ref<GameObject> go;
    Ref<Image> Background, Icon, PriceIcon;
    Ref<Text> Title, Price;
    int payType = -1;
    int BuyPrice = 0;
    PayDef* pd = nullptr;
    CommandType ct = CommandType::None;
    // The price turns red while the town's amount of its currency is below it.
    void RefreshPrice();
};

class UICommand : public Component {
    HW_COMPONENT(UICommand)
  public:
    static UICommand* instance;
    static int YOffset;  // the bar's shown height; hidden it sits at -250
    static bool Visible;

    Ref<Building> building;
    Ref<GameObject> trButtonRoot;
    Ref<Text> Info;  // the caption
    std::vector<CommandButton> Buttons;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Show(Building* b);
    static void Hide();
    void _Show(Building* b);
    void _Hide();
    void ButtonClicked(CommandType ct);
    void Reset();

    // The buttons a building's state calls for, left to right.
    static std::vector<CommandSpec> Commands(const Building& b);
    // The caption: the building's name and level.
    static std::string Caption(const Building& b);
    // The currency and amount of a level's price: the first non-zero of Gold, Elixir, Gem.
    static std::pair<int, int> PriceOf(const BuildingDef* def);
    // Local x of button i of n.
    static float ButtonX(int i, int n) { return -(n - 1) * 120.0f / 2 + 120.0f * i; }
    // Where a wall bought after `wall` goes: opposite the first neighbouring wall.
    static Vec2 NextWallTile(const Building& wall);

  private:
    CommandButton AddButton(const CommandSpec& spec);
    void ButtonReposition();
    void Slide(Vec2 from, Vec2 to, float time);
    Routine SlideRoutine(Vec2 from, Vec2 to, float time);
    void Create(Building& b);
    void ProposeNextWall(Building& wall);
    bool rowShown_ = true;
    RoutineId slide_ = 0;
};

}  // namespace hw
