#pragma once
// The game definitions of the running scene: currencies, Gem packs, the experience tables and
// the building and troop types read from the text resource "Database". Every play scene
// creates one first (CreateInScene); all other code reaches it through the static look-ups.
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "definitions/ArmyType.h"
#include "definitions/BuildingType.h"
#include "definitions/InAppItem.h"
#include "definitions/PayDef.h"
#include "platform/core/Component.h"

namespace hw {

class TBDatabase : public Component {
    HW_COMPONENT(TBDatabase)
  public:
    static TBDatabase* instance;
    static constexpr int ConfigVersion = 2;  // written into a saved database file
    static int LoadedVersion;                // found in the file last read; 1 until one is read
    static constexpr int MAX_LEVEL = 230;    // highest index of the experience tables

    std::string dbFilename = "Database.xml";
    std::deque<PayDef> Pays;  // Pays[i].ID = i = PayType value
    std::deque<InAppItem> InApps;
    std::array<int, MAX_LEVEL + 1> LevelExp{};       // experience from level L to L + 1
    std::array<int, MAX_LEVEL + 1> LevelExpTotal{};  // total experience at which level L begins
    std::deque<BuildingType> Buildings;              // Buildings[t].ID = t
    std::deque<ArmyType> Armies;                     // Armies[t].ID = t

    // Creates the database as the scene's first object. When the definitions cannot be read
    // the player is told (log, and the failure handler once the interface installs one) and
    // the answer is none: the scene must stop building.
    static TBDatabase* CreateInScene();
    // Shows a database failure to the player; the handler gets what failed (which file, which
    // element and why).
    static void SetFailureHandler(std::function<void(const std::string& message)> handler);

    // Creation: instance, currencies, Gem packs, experience tables, then Load().
    void Awake() override;

    // Reads the resource "Database"; false (with the reason in loadError, logged) when it is
    // missing or malformed. The lists keep what was appended before the fault.
    bool Load();
    // Reads definitions from XML text; `source` names it in messages. Reading the text of the
    // last good read again (with the same templates) gives the same lists without a parse.
    bool LoadFromText(const std::string& text, const std::string& source);
    // Writes the definitions to dbFilename in the documents folder (nothing in play calls it).
    bool Save();
    bool loaded() const { return loaded_; }
    const std::string& loadError() const { return loadError_; }

    // Look-ups through the running scene's database. Those the table calls errors log the
    // fault and answer none (or 0); the others answer none quietly.
    static BuildingType* GetBuildingType(int type);  // error outside the list
    static int GetBuildingCount();
    static BuildingDef* GetBuildingDef(int type, int Level);  // none below 1; error above top
    static std::string GetBuildingName(int type);             // localised "building_name_{0}"
    static ArmyType* GetArmyType(int type);  // none at or past the count; error below 0
    static int GetArmyTypeCount();
    static ArmyDef* GetArmyDef(int type, int Level);  // none below 1; error out of range
    static PayDef* GetPayDef(int id);                 // none below 0; error past the list
    static const Sprite* GetPayDefIcon(int id);       // none below 0
    static int GetPayCount();
    static int GetInAppItemCount();
    static InAppItem* GetInAppItem(int id);  // error outside the list
    // The pack of a store product id ("yaqut1" … "yaqut5"); any other id gives the first.
    static InAppItem* GetInAppwithItem(const std::string& id);

    // Player level for a total experience; -1 outside the table.
    static int GetLevel(int expTotal);
    static int GetLevelExp(int level);
    static int GetLevelExpTotal(int level);

    // Gems that finish `sec` seconds of work at once.
    static int GetGemBySec(int sec);
    // Gems that buy `res` units of Gold or Elixir.
    static int GetGemByRes(float res);

  private:
    bool Fail(const std::string& message);
    // Parses the text into the lists; `version` gets the file's ConfigVersion, if it has one.
    bool Parse(const std::string& text, const std::string& source, std::optional<int>& version);
    void WarnMisnumbered(const std::string& source) const;
    bool loaded_ = false;
    std::string loadError_;
};

}  // namespace hw
