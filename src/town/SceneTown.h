#pragma once
// The town scene's controller: the player's currencies, experience, level, shield and medals
// (bound to the heads-up display), the new town of a first start, and the town file
// `Config.xml` (reading, with the hand-over from an unfinished battle, and saving).
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "camera/BECameraRTSListner.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/io/Culture.h"
#include "platform/ui/Text.h"
#include "town/BENumber.h"
#include "town/SceneBase.h"
#include "town/TownSave.h"

namespace hw {

class BEGround;
class Building;
struct TownLimits;

class SceneTown : public SceneBase, public BECameraRTSListner {
    HW_COMPONENT(SceneTown)
  public:
    static SceneTown* instance;
    static BENumber Exp;  // experience within the level; maximum = what the next level needs
    static BENumber Gold, Elixir, Gem;
    static BENumber Shield;  // seconds, shown as a duration
    static int Level;
    static int ExpTotal;
    static BENumber emtiyaz;  // medals
    // Troop losses of a battle that never ended normally, one entry per troop type.
    static std::optional<std::vector<int>> casualtis;
    static bool okclick;

    Ref<Text> textLevel;
    Ref<Text> HouseInfo;
    Ref<Building> MouseClickedBuilding;
    BEGround* ground = nullptr;
    bool LongPressed = false;

    // What went wrong with the town file at the last load, for the player; empty when nothing.
    std::string loadNotice;
    // Shown once when saving fails (read-only folder, full disk); empty while saving works.
    std::string saveNotice;
    // The number of the last battle Gem payout this town holds, kept in the town file so that a
    // payout is known to be in it after a kill (RewardFixer).
    int gemPayout = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Asks for a save: the town is marked dirty and saved once at the end of the frame, however
    // many changes asked for it (a catch-up frame finishes dozens of jobs).
    void Save() override;
    // Writes the town now (and the preferences, when they changed). The text must read back as
    // a town with its hall, or the file on disk is kept and the reason logged. False when
    // nothing was written.
    bool SaveNow();
    bool saveRequested() const { return dirty_; }
    void Load() override;
    void GainExp(int exp) override;

    // The town file's text for the town as it is now.
    std::string SaveText() const;
    void UpdateExp();
    // The whole town file as text; empty when there is none.
    std::string getGameSave() const;
    // Whether a town text from elsewhere (the game service's copy) reads as a town: well-formed,
    // a <Map>, and a town hall once what does not read is left out, as a load would take it.
    static bool ReadsAsTown(const std::string& text, bool packed, std::string& error);
    // Replaces the town file with `newsave` when it reads as a town, keeping the file it
    // replaces as the backup; false (logged) otherwise, the file on disk untouched. The running
    // town still holds the old one: reload the town scene to play the new one, or the next save
    // writes the old town back.
    bool WriteToSave(const std::string& newsave);
    Routine saveAfter(float sec);

    // Scenery on square rings around the origin (see SceneryVisits), one object per placing visit.
    void mainaddbuilding(int gridlengh, int gridcount, int gridsize);
    void addobject(float posx, float posy);
    void addObstacle() { mainaddbuilding(16, 15, 8); }
    void minesWarCost();

    struct SceneryVisit {
        Vec2 position;  // world x, z
        bool places;
    };
    // The visits of mainaddbuilding in order, each taking one from the budget.
    static std::vector<SceneryVisit> SceneryVisits(int gridlengh, int gridcount, int gridsize);

    // --- Town interaction (SceneTownInput.cpp): gestures on buildings, the screen buttons and
    // the attack. The gestures come from the camera (registered when the scene starts).
    void OnTouchDown(Ray ray) override;
    void OnTouchUp(Ray ray) override;
    void OnTouch(Ray ray) override;
    void OnDragStart(Ray ray) override;
    void OnDragEnd(Ray ray) override;
    void OnDrag(Ray ray) override;
    void OnLongPress(Ray ray) override;
    void OnMouseWheel(float value) override;
    // The building the ray meets first (the selected one before any other), or none.
    Building* sendraycast(const Ray& ray) const;
    void OnButtonShop();
    void OnButtonGemShop();
    void OnButtonHouse();
    void OnButtonOption();
    void OnButtonLeags();
    // First press of the battle button: the war cost of the town-hall level and the Gold.
    void cucWarCost();
    // Second press (type 1) or a raid (type 0): the checks, the hand-over keys, the battle.
    void OnButtonAttack(int type);
    // Gold an attack costs at a town-hall level; above the table's last level its last entry.
    static int WarCost(int townHallLevel);
    int TownHallLevel() const;

    // What a town file may refer to, from the definitions (for every reader of the file).
    static TownLimits FileLimits(const BEGround* ground);

    // Clears the statics that outlive scenes (a fresh start of the program, and tests).
    static void ResetStatics();

  private:
    struct HandOver {
        double medals = 0, gold = 0, elixir = 0;
        std::string battle;  // id of the battle the record comes from, when it names one
    };
    HandOver TakeBattleHandOver();
    void ApplyTown(const pugi::xml_node& root, const HandOver& change);
    void NewTown();
    void ShowNotice(const std::string& text);
    std::string LoadNoticeText(const townfile::ReadOutcome& outcome) const;
    BEGround* Ground() const;

    // Runs the requested save after everything else in the frame has had its turn.
    struct EndOfFrameSave : EngineSystem {
        SceneTown* town = nullptr;
        void OnLateFrame() override;
    };
    EndOfFrameSave endOfFrame_;
    Engine* engine_ = nullptr;

    bool dirty_ = false;
    bool fileKnownGood_ = false;  // the file on disk is one this town read or wrote
    bool saveFailureShown_ = false;
    DateTime lastStoredTime_{};  // the file's moment at load; a save never writes an earlier one
    // The last battle whose result this town holds; written with the town so that a battle
    // record still in the preferences after a kill is known to be applied already.
    std::string battleMark_;
    bool recordToDelete_ = false;  // the battle record goes once the town holding it is on disk
};

}  // namespace hw
