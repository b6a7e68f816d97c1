/*
 * Builds the two screens shown before the town, from code rather than from a template. Both start
 * from MakeScreen, which supplies the camera and the canvas, and then lay their elements out under
 * that canvas. Each ends by making a separate object for the component that runs the screen: that
 * object is switched off while the component is given its elements, and switched on last.
 */
#include "flow/FlowScenes.h"

#include "flow/SceneIntro.h"
#include "flow/levelLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Builders.h"

namespace hw {
namespace {
constexpr Color kNight = Color::FromBytes(18, 22, 30);
constexpr Color kEmber = Color::FromBytes(236, 128, 44);
constexpr Color kStone = Color::FromBytes(92, 98, 112);
constexpr const char* kGameName = "Hearthwall";

// The game's mark: a stone wall with a glowing hearth in its gate, and the name under it.
void MakeLogo(GameObject* parent) {
    GameObject* wall =
        ui::MakePanel(parent, "Wall", ui::Centered({300, 150}, {0, 70}), kStone, 18)->gameObject();
    // Four merlons spaced 70 apart, at x offsets -105, -35, 35 and 105, so the row is symmetrical
    // about the top anchor. Each is 44 wide, which leaves gaps of 26.
    for (int i = 0; i < 4; ++i)
        ui::MakePanel(wall, "Merlon", ui::At(ui::Anchor::Top, {-105.0f + 70.0f * i, 24}, {44, 40}),
                      kStone, 6);
    ui::MakePanel(wall, "Gate", ui::At(ui::Anchor::Bottom, {0, 0}, {90, 100}),
                  Color::FromBytes(40, 30, 26), 40);
    ui::MakePanel(wall, "Hearth", ui::At(ui::Anchor::Bottom, {0, 12}, {46, 56}), kEmber, 23);
    ui::MakeText(parent, "Name", kGameName, 64, ui::Centered({700, 90}, {0, -80}));
}
}  // namespace

Canvas* MakeScreen(const std::string& canvasName, Color background) {
    GameObject* camObject = GameObject::Create("Main Camera");
    // BEGround finds the camera by this tag.
    camObject->setTag("MainCamera");
    camObject->AddComponent<Camera>()->backgroundColor = background;
    return ui::MakeCanvas(canvasName);
}

void BuildLoadingScene() {
    GameObject* canvas = MakeScreen("Canvas", kNight)->gameObject();
    ui::MakeText(canvas, "Title", kGameName, 40, ui::Centered({700, 60}, {0, 60}));
    Image* bar = ui::MakeFillBar(canvas, "Progress", ui::Centered({520, 22}, {0, -20}), kEmber);
    Text* text = ui::MakeText(canvas, "Percent", "0%", 22, ui::Centered({200, 32}, {0, -60}));

    GameObject* go = GameObject::Create("levelLoader");
    go->SetActive(false);
    levelLoader* loader = go->AddComponent<levelLoader>();
    loader->progressbar = bar;
    loader->loadtext = text;
    go->SetActive(true);
}

void BuildLogoScene() {
    GameObject* canvas = MakeScreen("Canvas", kNight)->gameObject();
    GameObject* logo = ui::MakeObject(canvas, "Logo", ui::Centered({800, 400}));
    CanvasGroup* group = logo->AddComponent<CanvasGroup>();
    MakeLogo(logo);

    GameObject* go = GameObject::Create("SceneIntro");
    // The object must stay off until Logo is set: SceneIntro::Awake makes the logo transparent
    // through it, and without it the logo would show at full strength from the first frame.
    go->SetActive(false);
    SceneIntro* intro = go->AddComponent<SceneIntro>();
    intro->Logo = group;
    go->SetActive(true);
}

}  // namespace hw
