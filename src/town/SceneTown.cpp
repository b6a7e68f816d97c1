/*
 * Runs the town scene: it holds the currencies and experience as statics bound to the display,
 * turns the town file into buildings and numbers, and writes them back. Awake builds the numbers;
 * Start then calls Load, which takes a battle result left in the preferences, reads the best town
 * file and applies both, or builds a new town. Later changes call Save, which just sets a flag,
 * and the late-frame system calls SaveNow to do the writing. InLoading blocks saving while a town
 * is half applied. A named battle leaves its mark in the file, so its result is added once even
 * after a kill.
 */
#include "town/SceneTown.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "camera/BECameraRTS.h"
#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "grid/BEGround.h"
#include "grid/BEWorkerManager.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/Culture.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/XmlDocument.h"
#include "town/BETime.h"
#include "town/Building.h"
#include "town/TownSave.h"

namespace hw {

SceneTown* SceneTown::instance = nullptr;
BENumber SceneTown::Exp;
BENumber SceneTown::Gold;
BENumber SceneTown::Elixir;
BENumber SceneTown::Gem;
BENumber SceneTown::Shield;
int SceneTown::Level = 1;
int SceneTown::ExpTotal = 0;
BENumber SceneTown::emtiyaz;
std::optional<std::vector<int>> SceneTown::casualtis;
bool SceneTown::okclick = false;

namespace {

constexpr int kTownHall = 0;
constexpr int kWorkerHut = 1;
constexpr int kScenery = 10;
constexpr double kNumberMax = 100000000;
// SaveText writes the element under this name and Load looks it up again, so both have to use the
// same constant.
constexpr const char* kGemPayoutMark = "GemPayout";

template <class T>
T* FindOn(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}

// Empty parts are kept, so positions stay meaningful: "a//b" gives "a", "" and "b", and an empty
// text gives one empty part. TakeBattleHandOver relies on this when it picks fields by index.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(sep, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// The element's `value` as a number; the reader has checked it already.
double Value(const pugi::xml_node& e) {
    auto v = townfile::ParseNumber(e.attribute("value").value());
    return v && std::isfinite(*v) ? *v : 0;
}

// The three lists are indexed by building type, so a type without a definition still gets an
// entry: no levels, a count of 0 and one tile. Skipping it would shift the limits of the types
// after it. Without a ground, gridTiles keeps its default.
TownLimits LimitsFromDatabase(const BEGround* ground) {
    TownLimits limits;
    for (int t = 0; t < TBDatabase::GetBuildingCount(); ++t) {
        BuildingType* bt = TBDatabase::GetBuildingType(t);
        limits.levelsPerType.push_back(bt ? static_cast<int>(bt->Defs.size()) : 0);
        limits.maxCountPerType.push_back(bt && !bt->MaxCount.empty() ? bt->MaxCount.back() : 0);
        limits.tilesPerType.push_back(bt ? bt->TileX * bt->TileZ : 1);
    }
    limits.troopTypeCount = TBDatabase::GetArmyTypeCount();
    if (ground)
        limits.gridTiles =
            static_cast<int>(ground->GridSize.x) * static_cast<int>(ground->GridSize.y);
    return limits;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

TownLimits SceneTown::FileLimits(const BEGround* ground) {
    return LimitsFromDatabase(ground);
}

void SceneTown::ResetStatics() {
    instance = nullptr;
    Exp = Gold = Elixir = Gem = Shield = emtiyaz = BENumber();
    Level = 1;
    ExpTotal = 0;
    casualtis.reset();
    okclick = false;
}

BEGround* SceneTown::Ground() const {
    return ground ? ground : BEGround::instance;
}

void SceneTown::Awake() {
    SetInstance(instance, this);
    Init(SceneType::Town);
    // The system calls back through this pointer, so it is set before the engine gets to know the
    // system.
    endOfFrame_.town = this;
    engine_ = Engine::current();
    if (engine_) engine_->AddSystem(&endOfFrame_);
    if (!ground) ground = BEGround::instance;

    // The numbers are built here because Load, called from Start, changes them with ChangeTo.
    // NewTown sets none of them itself, so a first start goes on with the Gold, Elixir and Gem
    // given here.
    emtiyaz = BENumber(IncType::VALUE, 0, 900000000, 0);
    emtiyaz.AddUIText(FindOn<Text>("PanelOverlay/LabelCup/Text"));
    Exp = BENumber(IncType::VALUE, 0, kNumberMax, 0);
    Exp.AddUIImage(FindOn<Image>("PanelOverlay/LabelExp/Fill"));
    Gold = BENumber(IncType::VALUE, 0, kNumberMax, 1000);
    Gold.AddUIText(FindOn<Text>("PanelOverlay/LabelGold/Text"));
    Gold.AddUIImage(FindOn<Image>("PanelOverlay/LabelGold/Fill"));
    Elixir = BENumber(IncType::VALUE, 0, kNumberMax, 1000);
    Elixir.AddUIText(FindOn<Text>("PanelOverlay/LabelElixir/Text"));
    Elixir.AddUIImage(FindOn<Image>("PanelOverlay/LabelElixir/Fill"));
    Gem = BENumber(IncType::VALUE, 0, kNumberMax, 500);
    Gem.AddUIText(FindOn<Text>("PanelOverlay/LabelGem/Text"));
    Shield = BENumber(IncType::TIME, 0, kNumberMax, 0);
    Shield.AddUIText(FindOn<Text>("PanelOverlay/LabelShield/Text"));
    HouseInfo = FindOn<Text>("PanelOverlay/LabelHouse/Text");
    if (!textLevel) textLevel = FindOn<Text>("PanelOverlay/LabelExp/Level");

    // Every price check and payment works on these numbers.
    BENumber* numbers[3] = {&Gold, &Elixir, &Gem};
    // The pay definitions hold pointers to the statics, not copies, so a payment and the display
    // work on the same number. The order is part of the contract: definition 0 pays in Gold, 1 in
    // Elixir, 2 in Gem.
    for (int i = 0; i < 3; ++i)
        if (PayDef* pd = TBDatabase::GetPayDef(i)) pd->Number = numbers[i];
}

void SceneTown::Start() {
    Time::setTimeScale(1);
    if (BECameraRTS::instance) BECameraRTS::instance->Listner = this;
    // Load comes before the steps below because they use what it brings in: UpdateExp derives the
    // level from ExpTotal, and the number of workers is the number of worker huts on the ground.
    Load();
    UpdateExp();
    BEGround* g = Ground();
    BEWorkerManager* workers = BEWorkerManager::instance;
    if (g && workers) {
        workers->CreateWorker(g->GetBuildingCount(kWorkerHut));
        g->SetWorkingBuildingWorker();
    }
    GameObject* root = GameObject::Find("CameraRoot");
    if (root) root->transform().setPosition(Vec3(0));
    // About one start in twenty adds a piece of scenery. Its level is drawn from the first eight
    // at most: with 5 defined levels the bounds passed are 1 and 6, with 12 they are 1 and 9.
    if (g && Random::value() <= 0.05f) {
        BuildingType* bt = TBDatabase::GetBuildingType(kScenery);
        int levels = bt ? static_cast<int>(bt->Defs.size()) : 0;
        if (levels > 0) {
            Building* b = g->BuildingAdd(kScenery, Random::Range(1, std::min(8, levels) + 1));
            if (b) {
                b->Move(Vec3(0));
                g->MoveToVacantTilePos(b);
                b->CheckLandable();
                b->Land(true, false);
                Log::Info("random stuf added");
                // On a full town there is no spot; a stray lifted object would only be in the way.
                if (!b->Landed) g->BuildingDelete(b);
                // Placing it moved the view onto it; the town opens where it always does.
                if (root) root->transform().setPosition(Vec3(0));
            }
        }
    }
    std::string notice = loadNotice;
    // A first start that could not write its new town has told so already; keep it in view.
    if (!saveNotice.empty()) notice += (notice.empty() ? "" : "\n") + saveNotice;
    if (Files::DocumentsFolderIsFallback()) {
        // Without a per-user folder the town is saved in the working folder; the player should
        // know where their town is.
        const std::string where =
            Localisation::GetStringWithValues("notice_no_user_folder", Files::DocumentsFolder());
        notice += (notice.empty() ? "" : "\n") + where;
    }
    ShowNotice(notice);
}

// The late-frame system is a member of this object, so the engine has to let go of it before the
// object is gone. The comparison with the current engine keeps a stored pointer to a replaced or
// ended engine from being used.
void SceneTown::OnDestroy() {
    // What was asked for in the last frame was saved at its end; the scene is half gone now,
    // so nothing is written from here.
    if (engine_ && Engine::current() == engine_) engine_->RemoveSystem(&endOfFrame_);
    engine_ = nullptr;
}

void SceneTown::EndOfFrameSave::OnLateFrame() {
    if (town && town->dirty_) town->SaveNow();
}

void SceneTown::Update() {
    SceneStep();
    ++UpdateCount;
    if (Text* t = HouseInfo.get()) {
        BEGround* g = Ground();
        int free =
            BEWorkerManager::instance ? BEWorkerManager::instance->GetAvailableWorkerCount() : 0;
        // Free workers before the slash, worker huts after it: "1/3" means that two of three are
        // busy. Without a worker manager or a ground the missing side shows 0.
        t->setText(std::to_string(free) + "/" +
                   std::to_string(g ? g->GetBuildingCount(kWorkerHut) : 0));
    }
}

// Derives the level and the bar from ExpTotal, the one value that is saved. The bar counts from
// the start of the level: if a level begins at 100 and ExpTotal is 130, Exp goes to 30. Code that
// changes ExpTotal directly has to call this afterwards, as Start does following Load.
void SceneTown::UpdateExp() {
    int L = TBDatabase::GetLevel(ExpTotal);
    if (L < 0) {
        // Outside the experience table the tables cannot be indexed: hold at its ends.
        L = ExpTotal < 0 ? 1 : TBDatabase::MAX_LEVEL - 1;
    }
    Exp.MaxSet(TBDatabase::GetLevelExp(L));
    Exp.ChangeTo(ExpTotal - TBDatabase::GetLevelExpTotal(L));
    Level = L;
    if (Text* t = textLevel.get()) t->setText(std::to_string(L));
}

void SceneTown::GainExp(int exp) {
    // Saturating: a total near the integer limit must not wrap or abort.
    const long long total = static_cast<long long>(ExpTotal) + exp;
    // The sum is made in 64 bits and then cut to the range: 2147483000 plus 1000 is 2147484000 and
    // is stored as 2147483647. A negative gain stops at 0.
    ExpTotal = static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max()));
    UpdateExp();
    Save();
}

// --- saving --------------------------------------------------------------------------------

void SceneTown::Save() {
    // While ApplyTown runs, the town in memory is incomplete; a request made then is dropped, not
    // kept for later. Load asks for its own save once the town is whole.
    if (InLoading) return;
    dirty_ = true;
}

bool SceneTown::SaveNow() {
    if (InLoading) return false;
    // Cleared before the attempt, so a save that fails is not repeated each frame. The next call
    // of Save sets it again and brings the next try.
    dirty_ = false;
    const std::string text = SaveText();
    // Never replace a file that reads with one that does not.
    std::string error;
    if (!townfile::ReadsBack(text, UseEncryption, LimitsFromDatabase(Ground()), error)) {
        Log::Error("SceneTown: the town was not saved, its text would not read back (" + error +
                   "); the file on disk is kept");
        return false;
    }
    // The keys a town file depends on are written with it, when they changed.
    bool ok = PlayerPrefs::SaveIfChanged();
    const std::string folder = Files::DocumentsFolder();
    // The last argument says whether the file now on disk may become the backup. The new text has
    // passed ReadsBack, so after a successful write the flag is true for the following save.
    if (townfile::WriteWithBackup(folder, configFilename, text, fileKnownGood_)) {
        fileKnownGood_ = true;
        // The order matters here. Were the record deleted first, a kill before the write would
        // lose the battle's result. A kill after the write leaves record and mark together, and
        // Load then sees that they match and skips the result.
        if (recordToDelete_) {
            // The result and its mark are on disk now: the record has done its work.
            recordToDelete_ = false;
            prefs::gameKilled.Delete();
            ok = PlayerPrefs::Save() && ok;
        }
    } else {
        ok = false;
    }
    // Both writes count: if the preferences fail, the save is reported as failed even when the
    // town file was written. A success resets the flag, so that a later failure is shown to the
    // player again.
    if (ok) {
        if (saveFailureShown_) Log::Info("SceneTown: saving works again");
        saveFailureShown_ = false;
        saveNotice.clear();
    } else if (!saveFailureShown_) {
        // Told once; the next save tries again all the same.
        saveFailureShown_ = true;
        saveNotice = Localisation::GetStringWithValues("notice_save_failed", folder);
        Log::Error("SceneTown: " + saveNotice);
        ShowNotice(saveNotice);
    }
    return ok;
}

std::string SceneTown::SaveText() const {
    pugi::xml_document doc;
    pugi::xml_node root = xml::StartDocument(doc, "Map");
    auto add = [&](const char* name, const std::string& value) {
        root.append_child(name).append_attribute("value") = value.c_str();
    };
    add("ConfigVersion", std::to_string(ConfigVersion));
    // A stored moment never goes back, even when the device clock did.
    DateTime now = BETime::getrealtime();
    // If the stored moment is 12:00 and the clock now says 11:00, 12:00 is written again.
    // Otherwise setting the clock back, saving and setting it forward would count the same hour
    // twice as time away.
    if (now.ToSeconds() < lastStoredTime_.ToSeconds()) now = lastStoredTime_;
    add("Time", culture::FormatDateTime(now));
    add("ExpTotal", std::to_string(ExpTotal));
    add("Gem", townfile::NumberText(Gem.Target()));
    add("Gold", townfile::NumberText(Gold.Target()));
    add("Elixir", townfile::NumberText(Elixir.Target()));
    add("Shield", townfile::NumberText(Shield.Target()));
    add("emtiyaz", townfile::NumberText(emtiyaz.Target()));
    // Both marks are left out when there is nothing to note; Load reads a missing element as an
    // empty mark or as payout 0.
    if (!battleMark_.empty()) add("BattleResult", battleMark_);
    if (gemPayout != 0) add(kGemPayoutMark, std::to_string(gemPayout));
    if (BEGround* g = Ground(); g && g->trDecoRoot) {
        GameObject* decoRoot = g->trDecoRoot->gameObject();
        for (int i = 0; i < decoRoot->childCount(); ++i) {
            GameObject* child = decoRoot->child(i);
            // An object marked for destruction can still hang under the root when the save runs.
            // Writing it would bring a removed building back at the next load.
            if (child->isDestroying()) continue;
            if (Building* b = child->GetComponent<Building>()) b->Save(root);
        }
    }
    return townfile::Write(doc, UseEncryption);
}

Routine SceneTown::saveAfter(float sec) {
    co_await WaitForSeconds(sec);
    // The scene registered with the ground is looked up after the wait, so the request goes to
    // whichever controller is current by then, or to none.
    if (BEGround::scene) BEGround::scene->Save();
}

// Returns the file's text just as it is stored, so it is in packed form when the town was written
// that way. The text comes from disk, not from the running town, and lacks changes not yet saved.
std::string SceneTown::getGameSave() const {
    auto text = Files::ReadAll(Files::Join(Files::DocumentsFolder(), configFilename));
    return text ? *text : std::string();
}

bool SceneTown::ReadsAsTown(const std::string& text, bool packed, std::string& error) {
    std::unique_ptr<TownDocument> town = townfile::Parse(text, packed, error);
    if (!town) return false;
    // Mend works on the parsed document, so the caller's text stays as it was. Without a running
    // town there is no ground to measure, and the limits come from the definitions alone.
    TownRepairs repairs =
        townfile::Mend(town->root, LimitsFromDatabase(instance ? instance->Ground() : nullptr));
    if (!repairs.hasTownHall) {
        error = repairs.buildings == 0 ? "it holds no buildings" : "it has no town hall";
        return false;
    }
    return true;
}

bool SceneTown::WriteToSave(const std::string& newsave) {
    std::string error;
    if (!ReadsAsTown(newsave, UseEncryption, error)) {
        Log::Error("SceneTown: the town text given does not read as a town (" + error +
                   "); the file on disk is kept");
        return false;
    }
    bool ok = townfile::WriteWithBackup(Files::DocumentsFolder(), configFilename, newsave, true);
    if (ok) {
        // What was written has not been read by this town yet: the next save must not make it
        // the backup in place of the town that is known to read, and a save asked for earlier
        // in this frame must not write the running town over it.
        fileKnownGood_ = false;
        dirty_ = false;
    }
    return ok;
}

// --- loading -------------------------------------------------------------------------------

SceneTown::HandOver SceneTown::TakeBattleHandOver() {
    HandOver change;
    // Cleared before the early return, so losses from an earlier load do not survive a start that
    // finds no record.
    casualtis.reset();
    if (!prefs::gameKilled.Has()) return change;
    const std::string text = prefs::gameKilled.Get();
    // The fields are medals, gold, elixir, losses per troop type and the battle's name.
    // "30/500/200/4,0,2/b7" gives 30 medals, 500 gold, 200 elixir, losses of 4, 0 and 2 for the
    // first three types, and battle b7. The first three are required; the last two may be absent.
    std::vector<std::string> parts = Split(text, '/');
    // A record that names its battle stays until the town holding its result (and the battle's
    // mark) is written; one without a name cannot be told apart later, so it goes now.
    if (parts.size() >= 5 && !parts[4].empty())
        recordToDelete_ = true;
    else
        prefs::gameKilled.Delete();
    std::optional<double> values[3];
    for (std::size_t i = 0; i < 3 && i < parts.size(); ++i)
        values[i] = culture::ParseDouble(parts[i]);
    bool ok = parts.size() >= 3;
    for (auto& v : values) ok = ok && v && std::isfinite(*v);
    // One entry per troop type, all starting at 0, so whoever reads casualtis can index it by type
    // however short the record's list is. Extra counts in the record are ignored.
    std::vector<int> losses(static_cast<std::size_t>(std::max(0, TBDatabase::GetArmyTypeCount())),
                            0);
    if (ok && parts.size() >= 4 && !parts[3].empty()) {
        std::vector<std::string> counts = Split(parts[3], ',');
        // A list shorter than the troop types (written before a type was added) loses none
        // of the others.
        for (std::size_t t = 0; ok && t < losses.size() && t < counts.size(); ++t) {
            auto n = culture::ParseInt(counts[t]);
            if (!n)
                ok = false;
            else
                losses[t] = static_cast<int>(std::clamp<std::int64_t>(*n, 0, 1 << 30));
        }
    }
    if (!ok) {
        Log::Warning("SceneTown: the result of the interrupted battle ('" + text +
                     "') does not read and is dropped");
        // An unreadable record goes at once, with its flag, because keeping it would bring the
        // same warning at each start. The change returned is still all zeros and casualtis stays
        // empty.
        prefs::gameKilled.Delete();
        recordToDelete_ = false;
        return change;
    }
    change.medals = *values[0];
    change.gold = *values[1];
    change.elixir = *values[2];
    if (parts.size() >= 5) change.battle = parts[4];
    casualtis = losses;
    return change;
}

std::string SceneTown::LoadNoticeText(const townfile::ReadOutcome& outcome) const {
    const std::string kept = JoinNames(outcome.keptAside);
    // Without a town two cases differ: files were found but none could be used, which the player
    // is told along with the names of the copies kept, or there was no file at all, an ordinary
    // first start that needs no message.
    if (!outcome.town)
        return outcome.anyFileFound ? Localisation::GetStringWithValues("notice_town_new", kept)
                                    : std::string();
    std::string text;
    if (outcome.source == townfile::ReadSource::Backup)
        text = outcome.problems.empty()
                   ? Localisation::GetString("notice_town_restored")
                   : Localisation::GetStringWithValues("notice_town_backup", kept);
    if (!outcome.dropped.empty()) {
        std::string copy = outcome.keptAside.empty() ? std::string() : outcome.keptAside.back();
        if (!text.empty()) text += "\n";
        text += Localisation::GetStringWithValues("notice_town_dropped",
                                                  static_cast<int>(outcome.dropped.size()), copy);
    }
    return text;
}

void SceneTown::Load() {
    // The record is taken first, but nothing is added until the file's own mark has been compared
    // with it below.
    HandOver change = TakeBattleHandOver();
    townfile::ReadOutcome outcome = townfile::ReadBest(Files::DocumentsFolder(), configFilename,
                                                       UseEncryption, LimitsFromDatabase(Ground()));
    loadNotice = LoadNoticeText(outcome);
    if (!loadNotice.empty()) Log::Warning("SceneTown: " + loadNotice);
    if (!outcome.town) {
        // No town to apply a battle's result to.
        if (recordToDelete_) prefs::gameKilled.Delete();
        recordToDelete_ = false;
        NewTown();
        return;
    }
    bFirstRun = false;
    // A battle killed after writing its result into the file leaves its record behind; the
    // file's mark says the result is there already.
    battleMark_ = outcome.town->root.child("BattleResult").attribute("value").value();
    // A missing or unreadable payout number counts as 0, and the clamp keeps a negative or
    // oversized one within int.
    gemPayout = static_cast<int>(std::clamp<long long>(
        townfile::ParseWhole(outcome.town->root.child(kGemPayoutMark).attribute("value").value())
            .value_or(0),
        0, std::numeric_limits<int>::max()));
    // If the record names b7 and the file's mark is b7 too, the gold, medals and elixir are
    // already in the file's numbers and would be added twice. With a different mark the result is
    // applied, and b7 becomes the mark the next save writes along with it.
    if (!change.battle.empty() && change.battle == battleMark_) {
        change = HandOver();
        casualtis.reset();
    } else if (!change.battle.empty()) {
        battleMark_ = change.battle;
    }
    ApplyTown(outcome.town->root, change);
    // What was read unmended is known to read; once it is rewritten it may become the backup.
    fileKnownGood_ = outcome.source == townfile::ReadSource::File && outcome.dropped.empty();
    // Runs after ApplyTown because that sets Gold to the file's value; a cost taken off earlier
    // would be overwritten.
    minesWarCost();
    if (BEGround* g = Ground()) g->CapacityCheck();
    // This save puts the battle result and its mark on disk, and only then does SaveNow delete the
    // record. Until it has run, a kill leaves the record for the next start.
    StartRoutine(saveAfter(1));
}

void SceneTown::ApplyTown(const pugi::xml_node& root, const HandOver& change) {
    // Adding and loading buildings may ask for saves. With the flag up, Save and SaveNow both
    // refuse, so a town with half its buildings cannot replace the full one on disk.
    InLoading = true;
    BEGround* g = Ground();
    // Elements are applied in file order. Names not handled here are passed over, and a number
    // whose element is missing keeps the value it had before.
    for (pugi::xml_node e : root.children()) {
        if (e.type() != pugi::node_element) continue;
        const std::string name = e.name();
        if (name == "ConfigVersion") {
            ConfigVersion = static_cast<int>(
                townfile::ParseWhole(e.attribute("value").value()).value_or(ConfigVersion));
        } else if (name == "Time") {
            if (auto written = culture::ParseDateTime(e.attribute("value").value())) {
                // The time since the last save in seconds: a file written at 12:00:00 and loaded
                // at 12:10:00 gives 600.
                BETime::timeAfterLastRun =
                    static_cast<double>(BETime::getrealtime().ToSeconds() - written->ToSeconds());
                lastStoredTime_ = *written;
            }
        } else if (name == "ExpTotal") {
            ExpTotal =
                static_cast<int>(townfile::ParseWhole(e.attribute("value").value()).value_or(0));
        } else if (name == "Gem") {
            Gem.ChangeTo(Value(e));
        } else if (name == "Gold") {
            // The file holds the state before the battle, so the result goes on top: 1200 stored
            // and 500 won make 1700. When Load has found the result applied already, the change is
            // zero.
            Gold.ChangeTo(Value(e) + change.gold);
        } else if (name == "Elixir") {
            Elixir.ChangeTo(Value(e) + change.elixir);
        } else if (name == "Shield") {
            Shield.ChangeTo(Value(e));
        } else if (name == "emtiyaz") {
            emtiyaz.ChangeTo(Value(e) + change.medals);
        } else if (name == "Building" && g) {
            int type =
                static_cast<int>(townfile::ParseWhole(e.attribute("Type").value()).value_or(0));
            int level =
                static_cast<int>(townfile::ParseWhole(e.attribute("Level").value()).value_or(0));
            if (Building* b = g->BuildingAdd(type, level)) b->Load(e);
        }
    }
    InLoading = false;
}

void SceneTown::NewTown() {
    BEGround* g = Ground();
    if (!g) return;
    g->BuildingAdd(kTownHall, 1, Vec3(0, 0, 0));
    g->BuildingAdd(kWorkerHut, 1, Vec3(4, 0, 0));
    // With a budget of 15 and a spacing of 8, this places 15 objects: one at the origin, eight on
    // the first ring and six on the second, the last at (-16, 0).
    mainaddbuilding(16, 15, 8);
    // Written once, complete: a kill during the first start leaves no file or the whole town.
    SaveNow();
    bFirstRun = true;
    g->CapacityCheck();
}

void SceneTown::minesWarCost() {
    const float cost = prefs::mineswar.Get();
    if (std::isfinite(cost))
        Gold.ChangeDelta(-cost);
    else
        Log::Warning("SceneTown: the stored war cost does not read as a number; it is dropped");
    // Deleted in both cases: a cost that was paid must not be charged again at the next load, and
    // one that is not a number would only repeat the warning.
    prefs::mineswar.Delete();
}

// Shows the text for twelve seconds; an empty text hides the panel at once. A display without the
// panel is accepted and the notice is simply not shown.
void SceneTown::ShowNotice(const std::string& text) {
    GameObject* panel = GameObject::Find("PanelOverlay");
    GameObject* notice = panel ? panel->FindChild("Notice") : nullptr;
    if (!notice) return;
    notice->SetActive(!text.empty());
    if (text.empty()) return;
    if (GameObject* textObject = notice->FindChild("Text"))
        if (Text* t = textObject->GetComponent<Text>()) t->setText(text);
    // The timer may fire after the panel has been destroyed, so it holds a Ref that can be tested,
    // not a plain pointer.
    Ref<GameObject> shown = notice;
    Invoke(
        [shown] {
            if (shown) shown->SetActive(false);
        },
        12.0f);
}

// --- scenery -------------------------------------------------------------------------------

std::vector<SceneTown::SceneryVisit> SceneTown::SceneryVisits(int gridlengh, int gridcount,
                                                              int gridsize) {
    std::vector<SceneryVisit> visits;
    int budget = gridcount;
    const float s = static_cast<float>(gridsize);
    auto visit = [&](float x, float z, bool places) {
        // The visit is recorded before the budget is checked, so the one that uses it up still
        // counts: a budget of 15 gives 16 visits, and since the second at the origin places
        // nothing, 15 objects. Even a budget of 0 gives one visit.
        visits.push_back({Vec2(x, z), places});
        return --budget >= 0;
    };
    for (int r = 0; r < gridlengh; ++r) {
        if (r == 0) {
            // The origin is visited twice; the second visit places nothing.
            if (!visit(0, 0, true) || !visit(0, 0, false)) return visits;
            continue;
        }
        const float R = static_cast<float>(r) * s;
        // Ring r has 8r points, each listed once, which is why some loops start at 1 or stop
        // before r: they leave out corners and axis points another loop has. With spacing 8, ring
        // 1 is the eight points around the origin at distance 8. The order matters too, because
        // the budget can end in the middle of a ring.
        std::vector<Vec2> ring;
        for (int i = 0; i <= r; ++i) ring.push_back({R, i * s});    // 1
        for (int i = 0; i < r; ++i) ring.push_back({i * s, R});     // 2
        for (int i = 0; i <= r; ++i) ring.push_back({-R, i * s});   // 3
        for (int i = 1; i < r; ++i) ring.push_back({-i * s, R});    // 4
        for (int i = 1; i <= r; ++i) ring.push_back({-R, -i * s});  // 5
        for (int i = 1; i < r; ++i) ring.push_back({-i * s, -R});   // 6
        for (int i = 1; i <= r; ++i) ring.push_back({R, -i * s});   // 7
        for (int i = 0; i < r; ++i) ring.push_back({i * s, -R});    // 8
        for (const Vec2& p : ring)
            if (!visit(p.x, p.y, true)) return visits;
    }
    return visits;
}

void SceneTown::mainaddbuilding(int gridlengh, int gridcount, int gridsize) {
    for (const SceneryVisit& v : SceneryVisits(gridlengh, gridcount, gridsize))
        if (v.places) addobject(v.position.x, v.position.y);
}

void SceneTown::addobject(float posx, float posy) {
    BEGround* g = Ground();
    BuildingType* bt = TBDatabase::GetBuildingType(kScenery);
    // Without a ground or any scenery level nothing is placed; the level bounds below need at
    // least one definition.
    if (!g || !bt || bt->Defs.empty()) return;
    int levels = std::min(8, static_cast<int>(bt->Defs.size()));
    g->BuildingAdd(kScenery, Random::Range(1, levels + 1), Vec3(posx, 0, posy));
}

}  // namespace hw
