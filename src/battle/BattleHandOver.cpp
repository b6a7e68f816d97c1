/*
 * Turns a battle into a BattleResult and carries it into the town file. Running gives the
 * provisional result and Final the settled one; WriteRecord keeps either in the preferences as one
 * line of text. Finish stores the record, lets UpdateTownData add the result to the town, and
 * deletes the record last, so a stop between two steps leaves the record, the marked town file or
 * both. The battle id in the marker is what keeps a repeated write from counting twice.
 */
#include "battle/BattleHandOver.h"

#include <algorithm>
#include <cmath>

#include "definitions/PrefKeys.h"
#include "definitions/TBDatabase.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/XmlDocument.h"
#include "town/TownSave.h"

namespace hw {

namespace {
std::string JoinCounts(const std::vector<int>& counts) {
    std::string out;
    for (std::size_t i = 0; i < counts.size(); ++i)
        out += (i ? "," : "") + std::to_string(counts[i]);
    return out;
}

// A value that does not read as a finite number counts as 0, so the town ends up with just the
// change.
void AddTo(pugi::xml_node e, double delta) {
    auto v = townfile::ParseNumber(e.attribute("value").value());
    const double now = v && std::isfinite(*v) ? *v : 0;
    e.attribute("value").set_value(townfile::NumberText(now + delta).c_str());
}

// Takes the lost troops off the camps, the first camp in the file first.
void TakeLosses(pugi::xml_node root, std::vector<int> left) {
    // At least as long as the losses, so after the resize an index into `left` is also good for
    // counts.
    const int types = std::max(TBDatabase::GetArmyTypeCount(), static_cast<int>(left.size()));
    for (pugi::xml_node u : BattleHandOver::CampUnits(root)) {
        std::vector<int> counts = BattleHandOver::ParseCounts(u.attribute("value").value());
        counts.resize(static_cast<std::size_t>(types), 0);
        for (std::size_t i = 0; i < left.size(); ++i) {
            // With 5 lost and camps holding 3 and 4, the first camp goes to 0 and the second to 2;
            // losses beyond what the camps hold are dropped.
            const int taken = std::min(counts[i], left[i]);
            counts[i] -= taken;
            left[i] -= taken;
        }
        u.attribute("value").set_value(JoinCounts(counts).c_str());
    }
}
}  // namespace

// Gives one entry more than there are commas, so the position keeps naming the troop type: "3,,2"
// is 3, 0, 2 and an empty text a single 0. Negative counts become 0 and large ones stop at 2^30,
// which fits an int.
std::vector<int> BattleHandOver::ParseCounts(const std::string& text) {
    std::vector<int> counts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t at = text.find(',', start);
        const std::string part =
            text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        auto n = townfile::ParseWhole(part.c_str());
        counts.push_back(n ? static_cast<int>(std::clamp<long long>(*n, 0, 1 << 30)) : 0);
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return counts;
}

std::vector<pugi::xml_node> BattleHandOver::CampUnits(pugi::xml_node root) {
    std::vector<pugi::xml_node> lists;
    for (pugi::xml_node b : root.children("Building"))
        if (std::string(b.attribute("Type").value()) == "8")
            for (pugi::xml_node u : b.children("Unit")) lists.push_back(u);
    return lists;
}

// Empty losses still leave their slash, as in medals/gold/elixir//id, so the id stands after the
// fourth slash, where RecordId looks for it.
std::string BattleResult::RecordText() const {
    return std::to_string(medals) + "/" + townfile::NumberText(gold) + "/" +
           townfile::NumberText(elixir) + "/" + JoinCounts(losses) + "/" + id;
}

BattleResult BattleResult::Final(const BattleSnapshot& s, const std::string& id) {
    BattleResult r;
    r.medals = s.medals;
    r.gold = s.gold;
    r.elixir = s.elixir;
    // A list of nothing but zeros is dropped, so that UpdateTownData leaves the camps untouched.
    if (std::any_of(s.casualties.begin(), s.casualties.end(), [](int c) { return c > 0; }))
        r.losses = s.casualties;
    r.id = id;
    return r;
}

BattleResult BattleHandOver::Running(const BattleTally& t, bool started, double goldLeft,
                                     double elixirLeft, const std::string& id) {
    BattleResult r;
    r.id = id;
    if (t.raid) {
        // In a raid the player is the one who loses: a started raid with a stake of 30 books -20
        // medals, and 500 gold left with 200 taken books -700.
        r.medals = started ? -2 * (t.stake / 3) : 0;
        r.gold = -(goldLeft + t.plunderGold);
        r.elixir = -(elixirLeft + t.plunderElixir);
        return r;
    }
    const float d = BattleScore::Destruction(t.buildingsLeft, t.buildingsFirst);
    r.medals =
        started ? BattleScore::realEmtiaz(BattleScore::cucEmtiyaz(d, t.townHallDestroyed), t.stake)
                : 0;
    r.gold = t.plunderGold;
    r.elixir = t.plunderElixir;
    r.losses = LossesOf(t);
    return r;
}

void BattleHandOver::WriteRecord(const BattleResult& r) {
    prefs::gameKilled.Set(r.RecordText());
    if (!PlayerPrefs::Save()) Log::Warning("BattleHandOver: the battle's record was not flushed");
}

void BattleHandOver::DeleteRecord() {
    prefs::gameKilled.Delete();
    if (!PlayerPrefs::Save()) Log::Warning("BattleHandOver: the record's deletion was not flushed");
}

// Finds the character after the fourth slash and reads up to a fifth slash or the end. A record
// with fewer than four slashes gives an empty id.
std::string BattleHandOver::RecordId(const std::string& text) {
    std::size_t slashes = 0, at = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '/' && ++slashes == 4) at = i + 1;
    return slashes >= 4 ? text.substr(at, text.find('/', at) - at) : std::string();
}

BattleHandOver::WriteBack BattleHandOver::UpdateTownData(const BattleResult& r,
                                                         const std::string& folder,
                                                         const std::string& fileName, bool packed,
                                                         const TownLimits& limits) {
    const std::string path = Files::Join(folder, fileName);
    if (!Files::Exists(path)) return WriteBack::NoFile;
    auto text = Files::ReadAll(path);
    std::string error;
    std::unique_ptr<TownDocument> town = text ? townfile::Parse(*text, packed, error) : nullptr;
    if (town && !townfile::Validate(town->root, limits, error)) town.reset();
    if (!town) {
        Log::Warning("BattleHandOver: the town file does not read (" + error +
                     "); the result waits in the record for the next start");
        return WriteBack::Unreadable;
    }
    pugi::xml_node root = town->root;
    pugi::xml_node marker = root.child(kMarker);
    // An empty id never counts as written, since it could not tell one battle from another.
    if (!r.id.empty() && marker && r.id == marker.attribute("value").value())
        return WriteBack::AlreadyWritten;
    bool medalsFound = false;
    for (pugi::xml_node e : root.children()) {
        const std::string name = e.name();
        if (name == "Gold")
            AddTo(e, r.gold);
        else if (name == "Elixir")
            AddTo(e, r.elixir);
        else if (name == "emtiyaz") {
            AddTo(e, r.medals);
            medalsFound = true;
        }
    }
    // A town that never had medals starts counting them here.
    if (!medalsFound && r.medals != 0)
        root.append_child("emtiyaz").append_attribute("value") =
            townfile::NumberText(static_cast<double>(r.medals)).c_str();
    if (!r.losses.empty()) TakeLosses(root, r.losses);
    // The marker is reused, so the file remembers only the last result; an earlier battle's id is
    // no longer recognised.
    if (!marker) marker = root.append_child(kMarker);
    if (!marker.attribute("value")) marker.append_attribute("value");
    marker.attribute("value").set_value(r.id.c_str());

    pugi::xml_document out;
    pugi::xml_node map = xml::StartDocument(out, "Map");
    for (pugi::xml_node n : root.children()) map.append_copy(n);
    const std::string newText = townfile::Write(out, packed);
    // The new text has to read back within the same limits before it may replace the file.
    if (!townfile::ReadsBack(newText, packed, limits, error)) {
        Log::Error("BattleHandOver: the town with the result would not read back (" + error +
                   "); the file is kept and the result waits in the record");
        return WriteBack::Failed;
    }
    if (!townfile::WriteWithBackup(folder, fileName, newText, true)) return WriteBack::Failed;
    return WriteBack::Written;
}

BattleHandOver::WriteBack BattleHandOver::Finish(const BattleResult& r, const std::string& folder,
                                                 const std::string& fileName, bool packed,
                                                 const TownLimits& limits, int steps) {
    if (steps < 1) return WriteBack::Failed;
    WriteRecord(r);
    if (steps < 2) return WriteBack::Failed;
    const WriteBack wb = UpdateTownData(r, folder, fileName, packed, limits);
    // Only a settled outcome goes on to delete the record; Unreadable and Failed keep it for
    // another try.
    if (steps < 3) return wb;
    // Without a town file there is nothing the record could go to later either.
    if (wb == WriteBack::Written || wb == WriteBack::AlreadyWritten || wb == WriteBack::NoFile)
        DeleteRecord();
    return wb;
}

}  // namespace hw
