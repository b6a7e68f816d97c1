/*
 * Assembles a battle scene and hands back its controller. BuildBattleScene is the way in: it reads
 * the definitions, fills the effect pool, builds the ground and the helper objects, then creates
 * the controller switched off, gives it its ground, seed and replay, and switches it on last. The
 * display is optional; when wanted, it is built while the controller is still off, and the labels
 * and buttons the controller works with are stored straight into its fields.
 */
#include "battle/BattleScene.h"

#include "battle/BEUnitManager.h"
#include "battle/BattleControls.h"
#include "battle/BattleReplay.h"
#include "battle/BattleTown.h"
#include "battle/SceneBattle.h"
#include "camera/BECameraRTS.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "flow/backmusic.h"
#include "flow/loadscene.h"
#include "grid/BEGround.h"
#include "localisation/Localisation.h"
#include "opponents/VorganAttackSkip.h"
#include "opponents/aiattacker.h"
#include "platform/core/BEObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "town/TownDisplay.h"
#include "ui/ReadingSide.h"

namespace hw {

namespace {

// Shot and effect templates a battle spawns by the dozen, with the copies made up front.
void FillPool() {
    struct Item {
        const char* path;
        int size;
    };
    static const Item kItems[] = {
        {"Prefabs/Battle/Shots/Cannonball", 16},   {"Prefabs/Battle/Shots/Arrow", 24},
        {"Prefabs/Battle/Shots/Stone", 16},        {"Prefabs/Battle/Shots/Bolt", 16},
        {"Prefabs/Battle/Shots/Bomb", 8},          {"Prefabs/Battle/Shots/Flame", 8},
        {"Prefabs/Battle/Shots/Beam", 8},          {"Prefabs/Battle/Shots/Strike", 32},
        {"Prefabs/Battle/Shots/Fireball", 8},      {"Prefabs/Battle/Shots/Missile", 2},
        {"Prefabs/Battle/Shots/SmallMissile", 12}, {"Prefabs/Battle/Effects/Impact", 24},
        {"Prefabs/Battle/Effects/Explosion", 6},   {"Prefabs/Battle/Effects/Dust", 8},
        {"Prefabs/Battle/Effects/Landing", 8},     {"Prefabs/Battle/Effects/Muzzle", 16},
    };
    BEObjectPool& pool = BEObjectPool::Get();
    // The templates are loaded here, by path, ahead of the first shot or effect that needs one.
    // The size beside each path is how many copies are prepared, so a new kind of shot needs its
    // own row to get any.
    for (const Item& item : kItems) pool.CreatePool(Resources::Load(item.path), item.size);
}

// Writes the counters, clock texts and retreat button into the battle's fields, so it has to run
// before the controller is switched on. It also needs the definitions, which supply the currency
// icons.
void BuildBattleDisplay(SceneBattle& battle) {
    // The town's view, able to zoom out far enough for the whole town and its approaches.
    BECameraRTS* rig = BECameraRTS::CreateRig(math::Euler(30, 45, 0), 80, 12);
    // Only the limit goes up to 18; the view still opens at 12, which leaves the player room to
    // zoom out further.
    rig->zoomMax = 18;
    rig->zoomCurrent = 12;
    if (rig->camMain) rig->camMain->backgroundColor = Color::FromBytes(52, 92, 46);
    audioManager::CreateInScene();
    GameObject::Create("backmusic")->AddComponent<backmusic>()->playName = "musicBattle";

    Canvas* canvas = ui::MakeCanvas("PanelOverlay", 10);
    GameObject* top = canvas->gameObject();
    // A counter of the loot: its caption over one row per currency, icon left, amount right.
    auto counter = [&](const char* name, float y, const char* caption) {
        // The caller gives y as a distance down from the top edge, and it is negated for the
        // layout. With a height of 76, the counter at 14 ends at 90, so the next one at 98 leaves
        // a gap of 8.
        Image* panel = ui::MakePanel(top, name, ui::At(ui::Anchor::TopLeft, {16, -y}, {250, 76}));
        GameObject* go = panel->gameObject();
        const std::string text = Localisation::GetString(caption);
        ui::MakeReadingText(go, "Caption", text, 14,
                            ui::At(ui::Anchor::TopLeft, {12, -4}, {226, 20}),
                            TextAnchor::MiddleLeft, Color(1, 1, 1, 0.7f));
        const char* icons[] = {"IconGold", "IconElixir"};
        const char* labels[] = {"LabelGold", "LabelElixir"};
        const Color colours[] = {Color::FromBytes(190, 240, 60), Color::FromBytes(200, 130, 255)};
        // One index picks the icon, name, colour and definition entry, so the arrays must keep the
        // same order: 0 is Gold, 1 is Elixir. The rows start at -24 and -48 and are 24 high, so
        // the second ends at 72, inside the panel's 76.
        for (int kind = 0; kind < 2; ++kind) {
            const float row = -24.0f - 24.0f * static_cast<float>(kind);
            ui::MakeImage(go, icons[kind], TBDatabase::GetPayDefIcon(kind),
                          ui::At(ui::Anchor::TopLeft, {12, row - 1}, {22, 22}));
            ui::MakeText(go, labels[kind], "0", 20,
                         ui::At(ui::Anchor::TopLeft, {40, row}, {198, 24}), TextAnchor::MiddleRight,
                         colours[kind]);
        }
        return go;
    };
    battle.goLootAvailable = counter("LootAvailable", 14, "battle_loot_left");
    battle.goLootGained = counter("LootGained", 98, "battle_loot_taken");
    Image* clock = ui::MakePanel(top, "Clock", ui::At(ui::Anchor::Top, {0, -14}, {260, 64}));
    battle.textInfo = ui::MakeText(clock->gameObject(), "Info",
                                   Localisation::GetString("battle_raiders_approach"), 16,
                                   ui::At(ui::Anchor::Top, {0, -4}, {240, 24}));
    battle.textTime = ui::MakeText(clock->gameObject(), "Time", "", 24,
                                   ui::At(ui::Anchor::Top, {0, -28}, {240, 30}));
    // The player only watches a raid; this leaves for the town (so does the back key).
    SceneBattle* b = &battle;
    // The handler keeps its own copy of the plain pointer, because it runs long after this
    // function has returned. The controller must therefore outlive the button.
    Button* retreat = ui::MakeButton(
        top, "Leave", Localisation::GetString("battle_retreat"),
        ui::At(ui::Anchor::Bottom, {0, 40}, {260, 64}), [b] { b->OnButtonRetreat(); },
        ui::theme::kButtonRed);
    battle.goButtonRetreat = retreat->gameObject();
    // The label is found by the child name "Text"; if there is no such child, textButtonRetreat is
    // left as it was.
    if (GameObject* label = retreat->gameObject()->FindChild("Text"))
        battle.textButtonRetreat = label->GetComponent<Text>();
    BuildBattleControls(battle, top);
    loadscene::CreateInScene(top);
}

}  // namespace

// Answers null before creating the ground, the units or the controller when the definitions fail,
// so callers must check the result.
SceneBattle* BuildBattleScene(const BattleSceneOptions& options) {
    if (!TBDatabase::CreateInScene()) return nullptr;
    battletown::SetUpLayers();
    FillPool();

    BEGround* ground = BuildSceneGround(options.display);

    GameObject::Create("BEUnitManager")->AddComponent<BEUnitManager>();
    GameObject::Create("aiattacker")->AddComponent<aiattacker>();
    GameObject::Create("VorganAttackSkip")->AddComponent<VorganAttackSkip>();

    GameObject* controller = GameObject::Create("SceneBattle");
    controller->SetActive(false);  // seeded before it wakes
    SceneBattle* battle = controller->AddComponent<SceneBattle>();
    battle->ground = ground;
    // A fresh seed from the engine's random source (itself seeded in tests and scripted runs).
    battle->seed = options.seed ? *options.seed
                                : static_cast<std::uint64_t>(Random::Range(0, 1 << 30)) << 30 |
                                      static_cast<std::uint64_t>(Random::Range(0, 1 << 30));
    // A replay given in the options leaves a pending one where it is, because TakePending is only
    // called when the options hold none.
    battle->replay = options.replay ? options.replay : BattleReplay::TakePending();
    if (battle->replay) {
        // This has to follow the seed chosen above, which it overrides. A replay without a seed,
        // such as an attack script, keeps that earlier choice.
        if (battle->replay->seed) battle->seed = *battle->replay->seed;
        battle->writeResult = false;  // watching a battle again changes nothing
    }
    battle->homeWithoutTown = options.homeWithoutTown;
    if (options.display) BuildBattleDisplay(*battle);
    // Everything the controller reads on waking must be set above this line.
    controller->SetActive(true);
    return battle;
}

}  // namespace hw
