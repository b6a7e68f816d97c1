#include "town/TownDisplay.h"

#include <string>

#include "camera/BECameraRTS.h"
#include "flow/audioManager.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GroundQuad.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ReadingSide.h"
#include "ui/cucMaxResClick.h"

namespace hw {
namespace {

const Color kPanel{0.05f, 0.06f, 0.08f, 0.62f};
const Color kTrack{1, 1, 1, 0.10f};

// An element of the display hanging from `anchor` of its parent (canvas units, y up).
GameObject* Element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                    Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    return go;
}

// An element filling its parent, less the margins (left, bottom, right, top).
GameObject* Inset(const std::string& name, GameObject* parent, Vec4 margins) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->setOffsetMin({margins.x, margins.y});
    rt->setOffsetMax({-margins.z, -margins.w});
    return go;
}

Image* Panel(GameObject* go, const Color& color, float radius) {
    Image* image = go->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    // The display's panels are interface: a press or the wheel on them leaves the town alone.
    image->raycastTarget = true;
    return image;
}

Text* Label(GameObject* go, float size, TextAnchor alignment, const Color& color = Color::White()) {
    Text* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->alignment = alignment;
    t->color = color;
    t->wrap = false;
    t->raycastTarget = false;
    return t;
}

Image* Icon(GameObject* parent, const std::string& sprite, Vec2 position, float size) {
    GameObject* go = Element("Icon", parent, {0, 0.5f}, {0.5f, 0.5f}, position, {size, size});
    Image* image = go->AddComponent<Image>();
    image->setSprite(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// A currency: icon, a bar filled by the amount's share of the storage, and the amount.
void CurrencyBar(GameObject* canvas, const std::string& name, const std::string& icon,
                 const Color& fill, float y, bool withFill) {
    GameObject* bar =
        Element(name, canvas, {1, 1}, {1, 1}, {-16, y}, {withFill ? 250.f : 180.f, 36});
    Panel(bar, kPanel, 10);
    if (withFill) {
        Panel(Inset("Track", bar, {40, 7, 7, 7}), kTrack, 6);
        Image* f = Panel(Inset("Fill", bar, {40, 7, 7, 7}), fill, 6);
        f->type = ImageType::Filled;
        f->setFillAmount(0);
    }
    Icon(bar, icon, {21, 0}, 30);
    Text* amount = Label(Inset("Text", bar, {44, 0, 12, 0}), 19, TextAnchor::MiddleRight);
    amount->color = Color::White();
}

void StorageButton(GameObject* bar, cucMaxResClick* info, int type) {
    if (!bar) return;
    Image* back = bar->GetComponent<Image>();
    back->raycastTarget = true;
    Button* button = bar->AddComponent<Button>();
    button->setTargetGraphic(back);
    button->onClick.AddListener([info, type] {
        audioManager::play("uiClick");
        info->oninfoclick(type);
    });
}

}  // namespace

void BuildTownDisplay() {
    // The isometric view: down 30°, turned 45°, looking at the town from its -x/-z side; the
    // rig's root carries the turn and pans, the camera zooms.
    BECameraRTS* rig = BECameraRTS::CreateRig(math::Euler(30, 45, 0), 60, 12);
    if (rig->camMain) rig->camMain->backgroundColor = Color::FromBytes(52, 92, 46);

    GameObject* canvas = GameObject::Create("PanelOverlay");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->sortingOrder = 10;

    // Level badge and experience bar, top left.
    GameObject* exp = Element("LabelExp", canvas, {0, 1}, {0, 1}, {16, -14}, {250, 40});
    Panel(exp, kPanel, 10);
    // The bar sits high in the panel so its caption has a band of its own beneath it.
    Panel(Inset("Track", exp, {52, 19, 10, 7}), kTrack, 6);
    Image* expFill = Panel(Inset("Fill", exp, {52, 19, 10, 7}), Color::FromBytes(84, 182, 240), 6);
    expFill->type = ImageType::Filled;
    expFill->setFillAmount(0);
    GameObject* badge = Element("Badge", exp, {0, 0.5f}, {0.5f, 0.5f}, {24, 0}, {40, 40});
    Panel(badge, Color::FromBytes(58, 112, 208), 20);
    Label(Inset("Level", exp, {4, 0, 206, 0}), 20, TextAnchor::MiddleCenter);
    const std::string expCaption = Localisation::GetString("hud_experience");
    Label(Inset("Caption", exp, {56, 1, 12, 21}), 11,
          ui::ForReading(TextAnchor::MiddleLeft, expCaption), Color(1, 1, 1, 0.7f))
        ->setText(expCaption);

    // Medals and shield under it.
    GameObject* cup = Element("LabelCup", canvas, {0, 1}, {0, 1}, {16, -60}, {130, 32});
    Panel(cup, kPanel, 10);
    Label(Inset("Icon", cup, {6, 0, 96, 0}), 20, TextAnchor::MiddleCenter,
          Color::FromBytes(246, 206, 70))
        ->setText("\xE2\x98\x85");  // a star
    Label(Inset("Text", cup, {34, 0, 10, 0}), 18, TextAnchor::MiddleRight);
    GameObject* shield = Element("LabelShield", canvas, {0, 1}, {0, 1}, {152, -60}, {114, 32});
    Panel(shield, kPanel, 10);
    Panel(Element("Icon", shield, {0, 0.5f}, {0.5f, 0.5f}, {17, 0}, {18, 20}),
          Color::FromBytes(120, 190, 255), 5);
    Label(Inset("Text", shield, {30, 0, 10, 0}), 16, TextAnchor::MiddleRight);

    // Builders, top centre.
    GameObject* house = Element("LabelHouse", canvas, {0.5f, 1}, {0.5f, 1}, {0, -14}, {170, 36});
    Panel(house, kPanel, 10);
    Icon(house, "People", {21, 0}, 28);
    Label(Inset("Caption", house, {40, 0, 60, 0}), 14, TextAnchor::MiddleLeft,
          Color(1, 1, 1, 0.75f))
        ->setText(Localisation::GetString("hud_builders"));
    Label(Inset("Text", house, {40, 0, 12, 0}), 19, TextAnchor::MiddleRight);

    // Currencies, top right.
    CurrencyBar(canvas, "LabelGold", "Gold", Color::FromBytes(242, 194, 48), -14, true);
    CurrencyBar(canvas, "LabelElixir", "Elixir", Color::FromBytes(180, 99, 230), -56, true);
    CurrencyBar(canvas, "LabelGem", "Gem", Color::Clear(), -98, false);

    // Notices about the town file, under the builders; shown by the town when there is one.
    GameObject* notice = Element("Notice", canvas, {0.5f, 1}, {0.5f, 1}, {0, -62}, {660, 64});
    Panel(notice, Color(0.12f, 0.04f, 0.03f, 0.82f), 10);
    Text* noticeText = Label(Inset("Text", notice, {16, 6, 16, 6}), 16, TextAnchor::MiddleCenter);
    noticeText->wrap = true;
    notice->SetActive(false);

    // Taps on the Gold and Elixir displays show their storage capacity.
    if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    cucMaxResClick* info = cucMaxResClick::Create(canvas);
    StorageButton(canvas->FindChild("LabelGold"), info, 1);
    StorageButton(canvas->FindChild("LabelElixir"), info, 2);
}

BEGround* BuildSceneGround(bool display) {
    GameObject* groundObject = GameObject::Create("Ground");
    groundObject->SetActive(false);  // sized before it wakes
    BEGround* ground = groundObject->AddComponent<BEGround>();
    ground->GridSize = Vec2(32, 32);
    GameObject* buildings = GameObject::Create("Buildings", groundObject);
    ground->trDecoRoot = &buildings->transform();
    groundObject->SetActive(true);
    if (display) BuildGroundLook(*ground);
    return ground;
}

void BuildGroundLook(BEGround& ground) {
    GameObject* go = ground.gameObject();
    const Vec2 size(static_cast<float>(ground.width()), static_cast<float>(ground.height()));
    // Land around the town, then the town area with its faint tile grid.
    GameObject* land = GameObject::Create("Land", go);
    GroundQuad* grass = land->AddComponent<GroundQuad>();
    grass->size = size * 3.0f;
    grass->setColor(Color::FromBytes(66, 122, 54));
    grass->sortingOrder = -20;
    GameObject* area = GameObject::Create("TownArea", go);
    area->transform().setLocalPosition(Vec3(0, 0.001f, 0));
    GroundQuad* town = area->AddComponent<GroundQuad>();
    town->size = size;
    town->setColor(Color::FromBytes(96, 160, 74));
    town->gridX = ground.width();
    town->gridZ = ground.height();
    town->gridColor = Color(0, 0, 0, 0.07f);
    town->checkerColor = Color(1, 1, 1, 0.025f);
    town->outlineColor = Color(0.16f, 0.3f, 0.12f, 0.8f);
    town->outlineWidth = 2;
    town->sortingOrder = -10;
}

}  // namespace hw
