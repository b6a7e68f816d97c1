/*
 * Shows the command bar for the selected building and carries out the pressed command. Update
 * watches BEGround::buildingSelected and calls Show or Hide; Show asks Commands for a list of
 * specs, builds one button from each and slides the bar in. A press comes back through
 * ButtonClicked with its CommandType, which acts on the building, opens a dialog or, for a new
 * building, goes to Create. The static Show, Hide and Visible work on the single instance, and the
 * bar's building is held by reference and checked again before use.
 */
#include "ui/UICommand.h"

#include <algorithm>

#include "definitions/BuildingType.h"
#include "definitions/PayDef.h"
#include "definitions/TBDatabase.h"
#include "flow/audioManager.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "localisation/Lang.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Culture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Builders.h"
#include "town/BENumber.h"
#include "town/Building.h"
#include "town/JobCommon.h"
#include "ui/GameUI.h"
#include "ui/alert.h"

namespace hw {

UICommand* UICommand::instance = nullptr;
// The height at which the shown bar rests; _Show slides to it and _Hide starts from it.
int UICommand::YOffset = 0;
bool UICommand::Visible = false;

namespace {

// The bar is built 200 high, so this takes it below the screen's edge.
constexpr float kHiddenY = -250;
constexpr float kSlideTime = 0.2f;
constexpr float kSlideStep = 0.03f;
const Vec2 kButtonSize{110, 132};

}  // namespace

// --- what the bar shows ----------------------------------------------------------------------

std::pair<int, int> UICommand::PriceOf(const BuildingDef* def) {
    // The first non-zero price wins, and its index is the pay type: {0, 500, 0} gives {1, 500}. A
    // missing record or one without a price gives {-1, 0}, where -1 means no currency.
    if (def)
        for (int i = 0; i < 3; ++i)
            if (int p = def->BuildPrice[static_cast<std::size_t>(i)]; p != 0) return {i, p};
    return {-1, 0};
}

// Lists the buttons in the order they stand in the row. A building that has never landed can only
// be confirmed or cancelled, scenery can only be removed, and the rest get the building commands.
// It changes nothing, so it can be called at any time to ask what would be offered.
std::vector<CommandSpec> UICommand::Commands(const Building& b) {
    const CommandSpec cancel{"Multiplication", "button_cancel", -1, 0, CommandType::None};
    auto with = [](CommandSpec s, CommandType ct) {
        s.ct = ct;
        return s;
    };
    std::vector<CommandSpec> out;
    if (!b.OnceLanded) {
        out.push_back({"CheckedMark", "button_ok", -1, 0, CommandType::Create});
        out.push_back(with(cancel, CommandType::CreateCancel));
        return out;
    }
    if (b.IsScenery()) {
        // A finished removal has nothing left to cancel or pay for, so the row is empty.
        if (b.InRemove && b.RemoveCompleted) return out;
        if (b.InRemove) {
            out.push_back(with(cancel, CommandType::RemoveCancel));
            out.push_back({"Gem", "button_gem_instant", 2, b.GetRemoveFinishGemCount(),
                           CommandType::RemoveFinish});
        } else {
            // Scenery is charged from its current record, while an upgrade below is charged from
            // the next level's.
            auto [pay, price] = PriceOf(b.def);
            out.push_back({"Multiplication", "button_remove", pay, price, CommandType::Remove});
        }
        return out;
    }
    if (b.Level != 0) out.push_back({"Info", "button_info", -1, 0, CommandType::Info});
    // Without a next level there is no upgrade to offer. Once UpgradeCompleted is set while
    // InUpgrade still holds, neither cancel nor instant finish is listed.
    if (b.defNext) {
        if (!b.InUpgrade) {
            auto [pay, price] = PriceOf(b.defNext);
            out.push_back({"UpArrow", "upgrade", pay, price, CommandType::Upgrade});
        } else if (!b.UpgradeCompleted) {
            out.push_back(with(cancel, CommandType::UpgradeCancel));
            out.push_back({"Gem", "button_gem_instant", 2, b.GetUpgradeFinishGemCount(),
                           CommandType::UpgradeFinish});
        }
    }
    // Training carries pay type 0 with price 0, so AddButton leaves its price blank and hides the
    // currency icon.
    if (b.Type == Building::kBarracks && !b.InUpgrade)
        out.push_back({"Training", "button_build", 0, 0, CommandType::Training});
    return out;
}

std::string UICommand::Caption(const Building& b) {
    std::string name = Lang::showtext(TBDatabase::GetBuildingName(b.Type));
    if (b.IsScenery()) return name;
    // A building still at level 0 is captioned as level 1.
    return name + " " + Localisation::GetString("level") + " " +
           std::to_string(std::max(b.Level, 1));
}

// Continues a line of walls away from the neighbour it finds. For a wall at (5, 5) with another at
// (5, 4), d is (0, -1) and the result is (5, 6). The first match in the order of `look` decides;
// with no neighbouring wall the answer is (4, 5).
Vec2 UICommand::NextWallTile(const Building& wall) {
    const Vec2 p = wall.tilePos;
    const Vec2 look[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    BEGround* g = wall.Ground();
    for (const Vec2& d : look) {
        Building* n =
            g ? g->GetBuilding(static_cast<int>(p.x + d.x), static_cast<int>(p.y + d.y)) : nullptr;
        if (n && n != &wall && n->Type == Building::kWall) return p - d;
    }
    return p + Vec2(-1, 0);
}

// Runs every frame while the bar is visible, so the colour follows the player's balance. An amount
// equal to the price counts as enough, and a button without a pay type keeps its colour.
void CommandButton::RefreshPrice() {
    Text* t = Price.get();
    if (!t || !pd) return;
    const bool shortOf = static_cast<std::int64_t>(pd->Amount()) < BuyPrice;
    t->color = shortOf ? ui::theme::kUnaffordable : ui::theme::kText;
}

// --- life cycle ------------------------------------------------------------------------------

void UICommand::Awake() {
    SetInstance(instance, this);
    Visible = false;
    GameObject* root = gameObject();
    // The caption and button row are built only when no row has been assigned yet.
    if (!trButtonRoot) {
        GameObject* caption =
            ui::MakeObject(root, "Caption", ui::At(ui::Anchor::Top, {0, 0}, {640, 40}));
        Info = ui::MakeText(caption, "Text", "", 24, ui::Fill(), TextAnchor::MiddleCenter);
        ui::AddOutline(Info.get());
        // Buttons are placed by their centres, which sit 86 above the bottom of the screen.
        trButtonRoot = ui::MakeObject(
            root, "Buttons", ui::At(ui::Anchor::Bottom, {0, 86}, {0, 140}).Pivot({0.5f, 0.5f}));
    }
    if (RectTransform* rt = ui::RectOf(root)) rt->setAnchoredPosition({0, kHiddenY});
}

void UICommand::Start() {
    // The selection decides; the bar starts out of view.
    Visible = false;
}

// The bar follows the selection by looking at it each frame. While a modal dialog is open the
// selection is ignored, but a visible bar still refreshes its prices.
void UICommand::Update() {
    if (!ui::ModalShown()) {
        Building* selected = BEGround::buildingSelected.get();
        // Tapping straight from one building to another unselects the first: the bar is
        // filled again for the new one (as if it had been hidden and shown).
        if (selected && (!Visible || selected != building.get()))
            Show(selected);
        else if (!selected && Visible)
            Hide();
    }
    if (!Visible) return;
    for (CommandButton& b : Buttons) b.RefreshPrice();
    // The row hides while a placed building is being moved.
    Building* b = building.get();
    // OnceLanded separates the two cases: a building being moved again has it set and hides the
    // row, while a new one not yet placed needs its confirm and cancel buttons and keeps it.
    const bool showRow = !(b && b->OnceLanded && !b->Landed);
    if (showRow != rowShown_)
        if (GameObject* row = trButtonRoot.get()) {
            row->SetActive(showRow);
            rowShown_ = showRow;
        }
}

void UICommand::Show(Building* b) {
    if (instance) instance->_Show(b);
}

void UICommand::Hide() {
    if (instance) instance->_Hide();
}

// Old buttons are cleared before the new ones are made. With a null building the bar is left
// marked visible and empty, and a later Update with no selection hides it.
void UICommand::_Show(Building* b) {
    building = b;
    Reset();
    Visible = true;
    if (!b) return;
    for (const CommandSpec& spec : Commands(*b)) Buttons.push_back(AddButton(spec));
    ButtonReposition();
    if (Text* t = Info.get()) t->setText(Caption(*b));
    Slide({0, kHiddenY}, {0, static_cast<float>(YOffset)}, kSlideTime);
}

// The buttons stay until the next Reset, so they slide out with the bar. Visible drops at once; if
// a building is still selected and no modal dialog is open, the next Update shows the bar again
// with fresh commands.
void UICommand::_Hide() {
    Slide({0, static_cast<float>(YOffset)}, {0, kHiddenY}, kSlideTime);
    Visible = false;
}

void UICommand::Reset() {
    for (CommandButton& b : Buttons)
        if (GameObject* go = b.go.get()) GameObject::Destroy(go);
    Buttons.clear();
    // The flag and the row's active state are set together, because Update only touches the row
    // when the flag differs from what it wants.
    rowShown_ = true;
    if (GameObject* row = trButtonRoot.get()) row->SetActive(true);
}

CommandButton UICommand::AddButton(const CommandSpec& spec) {
    CommandButton cb;
    cb.ct = spec.ct;
    cb.payType = spec.payType;
    cb.BuyPrice = spec.price;
    cb.pd = spec.payType >= 0 ? TBDatabase::GetPayDef(spec.payType) : nullptr;
    // Copied because the click comes long after `spec`, which belongs to the temporary list in
    // _Show, is gone.
    const CommandType ct = spec.ct;
    Button* button = ui::MakeButton(
        trButtonRoot.get(), "Command", "", ui::Centered(kButtonSize),
        [this, ct] { ButtonClicked(ct); }, ui::theme::kPanelLight);
    GameObject* go = button->gameObject();
    cb.go = go;
    cb.Background = go->GetComponent<Image>();
    // The button's own label is removed, as Title and Price take its place.
    if (GameObject* label = go->FindChild("Text")) GameObject::Destroy(label);
    cb.Icon = ui::MakeImage(go, "Icon", spec.symbol, ui::At(ui::Anchor::Top, {0, -8}, {56, 56}));
    cb.Title = ui::MakeText(go, "Title", Localisation::GetString(spec.label), 16,
                            ui::At(ui::Anchor::Top, {0, -66}, {106, 26}));
    const std::string price =
        spec.price != 0 ? culture::Thousands(static_cast<std::int64_t>(spec.price)) : "";
    // The price ends where its currency icon begins.
    cb.Price = ui::MakeText(go, "Price", price, 17, ui::At(ui::Anchor::Bottom, {-20, 6}, {80, 28}),
                            TextAnchor::MiddleRight);
    const Sprite* currency = cb.pd ? cb.pd->Icon : nullptr;
    cb.PriceIcon = ui::MakeImage(go, "PriceIcon", currency,
                                 ui::At(ui::Anchor::BottomRight, {-8, 8}, {24, 24}));
    // The currency icon is hidden for a free command, and also when the pay type has no sprite.
    cb.PriceIcon->gameObject()->SetActive(spec.price != 0 && currency);
    // During the tutorial only the steps it asks for respond.
    if (ui::TutorialRunning() && ct != CommandType::Create && ct != CommandType::UpgradeFinish &&
        ct != CommandType::Training)
        button->interactable = false;
    cb.RefreshPrice();
    return cb;
}

// Each button rises from 180 below its place, starting 0.1 seconds after the one before it: the
// third waits 0.2 seconds.
void UICommand::ButtonReposition() {
    const int n = static_cast<int>(Buttons.size());
    for (int i = 0; i < n; ++i) {
        GameObject* go = Buttons[static_cast<std::size_t>(i)].go.get();
        if (!go) continue;
        const float x = ButtonX(i, n);
        ui::PopUp(go, {x, -180}, {x, 0}, 0.2f, 0.1f * static_cast<float>(i));
    }
}

void UICommand::Slide(Vec2 from, Vec2 to, float time) {
    // A new slide replaces the one still running.
    if (slide_) StopRoutine(slide_);
    slide_ = StartRoutine(SlideRoutine(from, to, time));
}

// Moves in fixed steps and counts their nominal length. For 0.2 seconds in steps of 0.03 the loop
// runs seven times; the last age is 0.21, which min() holds at 1 so that the bar does not
// overshoot.
Routine UICommand::SlideRoutine(Vec2 from, Vec2 to, float time) {
    RectTransform* rt = ui::RectOf(gameObject());
    if (!rt) co_return;
    rt->setAnchoredPosition(from);
    for (float age = 0; age / time <= 1;) {
        co_await WaitForSeconds(kSlideStep);
        age += kSlideStep;
        rt->setAnchoredPosition(glm::mix(from, to, std::min(1.0f, age / time)));
    }
    rt->setAnchoredPosition(to);
    // Cleared at the end so that the next Slide does not try to stop a routine that has already
    // finished.
    slide_ = 0;
}

// --- commands ----------------------------------------------------------------------------------

void UICommand::ButtonClicked(CommandType ct) {
    audioManager::play("uiClick");
    Building* b = building.get();
    if (!ui::Alive(b)) {
        Hide();
        return;
    }
    BEWorkerManager* workers = BEWorkerManager::instance;
    // True only when the manager exists, which is why the Remove case may use `workers` without
    // another test.
    const bool workerFree = workers && workers->WorkerAvailable();
    if (b->OnceLanded) {
        switch (ct) {
            case CommandType::Info:
                Hide();
                ui::ShowInfo(b);
                break;
            case CommandType::Upgrade:
                // A free worker is required before the upgrade dialog opens; otherwise the bar
                // stays and the alert is raised.
                if (workerFree) {
                    Hide();
                    ui::ShowUpgrade(b);
                } else {
                    alert::GemLastWork();
                }
                break;
            case CommandType::UpgradeCancel:
            case CommandType::RemoveCancel: {
                const bool upgrade = ct == CommandType::UpgradeCancel;
                // The answer may come much later, so the callback holds a reference and checks
                // that the building is still alive.
                Ref<Building> target = b;
                ui::Ask({Localisation::GetString(upgrade ? "upgrade_cancel_desc"
                                                         : "obstacle_cancel_desc"),
                         Localisation::GetString(upgrade ? "upgrade_cancel_title"
                                                         : "obstacle_cancel_title"),
                         Localisation::GetString("yes") + "," + Localisation::GetString("no")},
                        [target, upgrade](int result) {
                            audioManager::play("uiClick");
                            Building* t = target.get();
                            // Yes is the first label, so it answers 0. No gives 1 and closing the
                            // box gives -1, and both leave the job and the bar alone.
                            if (result != 0 || !ui::Alive(t)) return;
                            // The job may have ended while the question was open.
                            if (upgrade && t->InUpgrading())
                                t->UpgradeCancel();
                            else if (!upgrade && t->InRemove && !t->RemoveCompleted)
                                t->RemoveCancel();
                            UICommand::Hide();
                        });
                break;
            }
            case CommandType::UpgradeFinish: {
                // Only a job still running is paid for: a second quick tap finds it finished.
                if (!b->InUpgrading()) break;
                const int g = b->GetUpgradeFinishGemCount();
                // With too few Gems nothing is taken and the job runs on.
                if (!ui::SpendGems(g)) break;
                // Only the flag is set in this case, whereas RemoveFinish below also calls
                // RemoveEnd itself.
                b->UpgradeCompleted = true;
                Hide();
                break;
            }
            case CommandType::Remove:
                if (!workerFree) {
                    alert::GemLastWork();
                } else if (b->Remove()) {
                    if (b->IsWorking()) workers->SetWorker(b);
                    Hide();
                }
                break;
            case CommandType::RemoveFinish: {
                // As with the upgrade, a finished or cancelled removal must not be paid for again.
                if (!b->InRemove || b->RemoveCompleted) break;
                const int g = b->GetRemoveFinishGemCount();
                if (!ui::SpendGems(g)) break;
                b->RemoveCompleted = true;
                b->RemoveEnd();
                Hide();
                break;
            }
            case CommandType::Training:
                Hide();
                ui::ShowTraining(b);
                break;
            default:
                break;
        }
    } else if (ct == CommandType::CreateCancel) {
        Hide();
        if (b->ground) b->ground->BuildingDelete(b);
    } else if (ct == CommandType::Create && b->Landable) {
        Create(*b);
    }
    jobs::SaveScene();
}

// Pays for and lands a new building. The order matters: payment comes first, then landing, then
// the worker and the save, and the next wall is proposed only after this one is down.
void UICommand::Create(Building& b) {
    BEGround* g = b.Ground();
    if (!g) return;
    // The price is checked before anything lands: nothing placed that was not paid for.
    const BuildingDef paid = ui::PurchaseDef(b.Type, ui::CountOthers(b));
    // PayforBuild answers -1 when the price was met, otherwise the pay type that fell short, which
    // also indexes the price for the alert. Only types 0 and 1 raise that alert here.
    const int shortOf = b.PayforBuild(&paid);
    if (shortOf != -1) {
        if (shortOf < 2)
            alert::GemResource(shortOf, paid.BuildPrice[static_cast<std::size_t>(shortOf)]);
        return;
    }
    Hide();
    g->BuildingLandUnselect();
    // A building placed at level 0 goes through Upgrade(); one that already has a level has the
    // capacities checked instead.
    if (b.Level != 0)
        g->CapacityCheck();
    else
        b.Upgrade();
    BEWorkerManager* workers = BEWorkerManager::instance;
    // A builder hut brings its own worker, added before SetWorker below asks the manager for one.
    if (b.Type == 1 && workers)
        if (GameObject* fac = Building::GetChildWithTag(b.gameObject(), "workerfac"))
            workers->AddWorker(fac);
    jobs::SaveScene();
    // Must follow BuildingLandUnselect above, since it selects the new wall and a later unselect
    // would drop it.
    if (b.Type == Building::kWall) ProposeNextWall(b);
    if (workers && b.IsWorking()) workers->SetWorker(&b);
}

// Offers another wall after one has landed, so that a line can be built by confirming repeatedly.
// It stops at the wall limit or when the money does not cover the next piece. Nothing is charged
// here: the payment is made in Create when the player confirms.
void UICommand::ProposeNextWall(Building& wall) {
    BEGround* g = wall.Ground();
    if (!g || !wall.Landed) return;
    if (g->GetBuildingCount(Building::kWall) >= g->GetBuildingCountMax(Building::kWall)) return;
    const BuildingDef* def = TBDatabase::GetBuildingDef(Building::kWall, 1);
    auto [pay, price] = PriceOf(def);
    // A wall without a price has pay type -1 and skips the balance check.
    if (pay >= 0 && jobs::Amount(pay) < price) return;
    Building* next = g->BuildingAdd(Building::kWall, 1);
    if (!next) return;
    const Vec2 tile = NextWallTile(wall);
    next->Move(static_cast<int>(tile.x), static_cast<int>(tile.y));
    // Checked after the move so that it judges the proposed tile. The selection then lets Update
    // fill the bar for the new wall.
    next->CheckLandable();
    g->BuildingSelect(next);
}

}  // namespace hw
