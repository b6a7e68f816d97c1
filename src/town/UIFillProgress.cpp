// The information rows a building fills for the information and upgrade dialogs: an icon, a
// text "label : values" and two bars (back: the next level, front: the current value), each as
// a fraction the bar limits to 0 … 1.
#include <cmath>
#include <optional>

#include "definitions/ProgressInfo.h"
#include "definitions/Rounding.h"
#include "localisation/Localisation.h"
#include "platform/io/Culture.h"
#include "platform/render/Sprite.h"
#include "town/Building.h"
#include "town/JobCommon.h"

namespace hw {

// Shared by all buildings; while it is empty, getDamagePersSec answers 0.
std::function<float(const GameObject& model)> Building::TurretDamage;

namespace {

// Gathers a whole row before any widget is touched, so a case that returns early leaves the
// widgets as they were. UIFillProgress fills it by position, so the order of the fields matters:
// swapping back and front would still compile but exchange the bars.
struct Row {
    const Sprite* icon = nullptr;
    std::string label;   // localisation key
    std::string values;  // after "label : "
    float back = 0;
    float front = 0;
};

std::string Num(double v) {
    return culture::Thousands(v);
}
std::string Num(int v) {
    return culture::Thousands(static_cast<std::int64_t>(v));
}

// Fraction as the bar gets it: a zero divisor gives what float division gives.
float Frac(double part, double whole) {
    // Whole numbers arrive here as doubles, so 150 of 600 gives 0.25 and not the 0 of an integer
    // division.
    return static_cast<float>(part / whole);
}

// Each widget is optional; a missing one is skipped and the others are still filled.
void Apply(ProgressInfo& progress, const Row& row) {
    if (Image* icon = progress.imageIcon.get()) icon->setSprite(row.icon);
    if (Text* text = progress.textInfo.get())
        text->setText(Localisation::GetString(row.label) + " : " + row.values);
    if (Image* middle = progress.imageMiddle.get()) middle->setFillAmount(row.back);
    if (Image* front = progress.imageFront.get()) front->setFillAmount(row.front);
}

// Answers -1 for a building that produces nothing, which Cap turns into a capacity of 0.
int ProductionIndex(const BuildingDef& d) {
    return d.eProductionType == PayType::None ? -1 : Index(d.eProductionType);
}

// The first currency the level stores (non-zero capacity), or none.
std::optional<int> StoredCurrency(const BuildingDef& d) {
    // The lowest index wins: capacities of 0, 500 and 200 give 1.
    for (int i = 0; i < 3; ++i)
        if (d.Capacity[static_cast<std::size_t>(i)] != 0) return i;
    return std::nullopt;
}

// Answers 0 without a definition, so callers may pass the next level even when there is none. Only
// the lower end of the index is checked; the caller must keep it within Capacity.
int Cap(const BuildingDef* d, int currency) {
    return d && currency >= 0 ? d->Capacity[static_cast<std::size_t>(currency)] : 0;
}

}  // namespace

// Only types 11 to 13 have a damage value, and it is measured on the centre model rather than read
// from the definition.
int Building::getDamagePersSec() const {
    if (Type < 11 || Type > 13 || !goCenter || !TurretDamage) return 0;
    // Rounded before the cast, which alone would cut the fraction off.
    return static_cast<int>(RoundHalfEven(TurretDamage(*goCenter)));
}

// Shows the building as it stands now: what it holds against its level's limit, or its rate and
// damage against the last level. The back bar stays 0 in every case, since no next level is
// compared here.
void Building::UIFillProgress(ProgressInfo& progress, BDInfo type) {
    if (!def) return;
    const BuildingDef& d = *def;
    // Without a last level the building is measured against its own definition.
    const BuildingDef* top = defLast ? defLast : def;
    Row row;
    switch (type) {
        case BDInfo::CapacityGold:
        case BDInfo::CapacityElixir: {
            // The enum value doubles as the currency index, so these two values must stay in step
            // with the order of Capacity.
            const int c = static_cast<int>(type);
            // This is the building's own Capacity, the amount held, while Cap reads the limit from
            // the definition. Holding 150 of 600 fills the front bar to 0.25.
            const double held = Capacity[static_cast<std::size_t>(c)];
            row = {TBDatabase::GetPayDefIcon(c), "capacity", Num(held) + "/" + Num(Cap(&d, c)), 0,
                   Frac(held, Cap(&d, c))};
            break;
        }
        case BDInfo::Capacity: {
            // The amount waiting in a producer is in Production, not in the building's Capacity;
            // only the limit is looked up by currency.
            const int c = ProductionIndex(d);
            row = {TBDatabase::GetPayDefIcon(c), "capacity",
                   Num(static_cast<double>(Production)) + "/" + Num(Cap(&d, c)), 0,
                   Frac(Production, Cap(&d, c))};
            break;
        }
        case BDInfo::ProductionRate:
            // The text gives the hourly figure, while the bar compares the production rates of
            // this level and the last.
            row = {TBDatabase::GetPayDefIcon(ProductionIndex(d)), "production_rate",
                   Num(d.GetProductionPerHour()) + " " + Localisation::GetString("per_hour"), 0,
                   Frac(d.GetProductionRate(), top->GetProductionRate())};
            break;
        case BDInfo::HitPoint:
            // Both numbers are the level's full hit points, so the bar is full whatever the
            // building has suffered.
            row = {SpriteAtlas::Get("Heart"), "hit_point", Num(d.HitPoint) + "/" + Num(d.HitPoint),
                   0, 1};
            break;
        case BDInfo::StorageCapacity: {
            std::optional<int> c = StoredCurrency(d);
            // A level that stores nothing leaves the row untouched.
            if (!c) return;
            const double held = Capacity[static_cast<std::size_t>(*c)];
            row = {TBDatabase::GetPayDefIcon(*c), "storage_capacity",
                   Num(held) + "/" + Num(Cap(&d, *c)), 0, Frac(held, Cap(&d, *c))};
            break;
        }
        case BDInfo::TroopCapacity: {
            const int used = GetUnitHousingSpaceTotal();
            row = {SpriteAtlas::Get("People"), "units_capacity",
                   Num(used) + "/" + Num(d.TroopCapacity), 0, Frac(used, d.TroopCapacity)};
            break;
        }
        case BDInfo::TrainingCapacity:
            row = {SpriteAtlas::Get("People"), "build_capacity",
                   Num(UnitGenHousingSpaceTotal) + "/" + Num(d.TrainingQueueMax), 0,
                   Frac(UnitGenHousingSpaceTotal, d.TrainingQueueMax)};
            break;
        case BDInfo::DamagePerSecond: {
            // The measured damage is set against the last level's defined value: 30 of 120 fills a
            // quarter.
            const int dps = getDamagePersSec();
            row = {SpriteAtlas::Get("Damage"), "damage", Num(dps), 0,
                   Frac(dps, top->DamagePerSecond)};
            break;
        }
        default:
            return;
    }
    Apply(progress, row);
}

// Compares definitions only, this level with the next, so the amounts held play no part. Without a
// next level the text ends in "+0" and the back bar is empty.
void Building::UIFillProgressWithNext(ProgressInfo& progress, BDInfo type) {
    if (!def) return;
    const BuildingDef& d = *def;
    const BuildingDef* next = defNext;
    const BuildingDef* top = defLast ? defLast : def;
    // "value+increase" with the bars: back the next level, front this level, both of the top.
    auto compare = [&](const Sprite* icon, const char* label, int now, int nextValue, int topValue,
                       const std::string& suffix = "") {
        Row row;
        row.icon = icon;
        row.label = label;
        // With 400 now, 600 next and 1000 at the top, the text is "400+200", back is 0.6 and front
        // 0.4, so the back bar shows past the front one by the gain. The test for a next level
        // matters because callers pass 0 when there is none, which would give "400+-400".
        row.values = Num(now) + "+" + Num(next ? nextValue - now : 0) + suffix;
        row.back = next ? Frac(nextValue, topValue) : 0;
        row.front = Frac(now, topValue);
        return row;
    };
    Row row;
    switch (type) {
        case BDInfo::CapacityGold:
        case BDInfo::CapacityElixir: {
            const int c = static_cast<int>(type);
            row = compare(TBDatabase::GetPayDefIcon(c), "capacity", Cap(&d, c), Cap(next, c),
                          Cap(top, c));
            break;
        }
        case BDInfo::Capacity: {
            const int c = ProductionIndex(d);
            row = compare(TBDatabase::GetPayDefIcon(c), "capacity", Cap(&d, c), Cap(next, c),
                          Cap(top, c));
            break;
        }
        case BDInfo::ProductionRate: {
            const int now = d.GetProductionPerHour();
            const int nextValue = next ? next->GetProductionPerHour() : 0;
            row = compare(TBDatabase::GetPayDefIcon(ProductionIndex(d)), "production_rate", now,
                          nextValue, top->GetProductionPerHour(),
                          " " + Localisation::GetString("per_hour"));
            // Replaces the fractions compare made from the hourly whole numbers with ratios of the
            // rates themselves, so the front bar agrees with the one UIFillProgress draws.
            row.back = next ? Frac(next->GetProductionRate(), top->GetProductionRate()) : 0;
            row.front = Frac(d.GetProductionRate(), top->GetProductionRate());
            break;
        }
        case BDInfo::HitPoint:
            row = compare(SpriteAtlas::Get("Heart"), "hit_point", d.HitPoint,
                          next ? next->HitPoint : 0, top->HitPoint);
            break;
        case BDInfo::StorageCapacity: {
            std::optional<int> c = StoredCurrency(d);
            if (!c) return;
            row = compare(TBDatabase::GetPayDefIcon(*c), "storage_capacity", Cap(&d, *c),
                          Cap(next, *c), Cap(top, *c));
            break;
        }
        case BDInfo::TroopCapacity:
            row = compare(SpriteAtlas::Get("People"), "units_capacity", d.TroopCapacity,
                          next ? next->TroopCapacity : 0, top->TroopCapacity);
            break;
        case BDInfo::TrainingCapacity:
            row = compare(SpriteAtlas::Get("People"), "build_capacity", d.TrainingQueueMax,
                          next ? next->TrainingQueueMax : 0, top->TrainingQueueMax);
            break;
        case BDInfo::DamagePerSecond:
            // Damage has no next-level form, so the plain row is used. It is already applied by
            // then, and going on to Apply below would overwrite it with the empty row.
            UIFillProgress(progress, type);
            return;
        default:
            return;
    }
    Apply(progress, row);
}

}  // namespace hw
