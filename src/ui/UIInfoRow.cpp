/*
 * Builds three icon, text and bar rows and chooses which values they show for a building type. The
 * two functions share no state: one makes the widgets and hands back references to them, the other
 * maps a type number to row kinds. Filling in texts, icons and bar lengths is left to whoever
 * holds the returned rows.
 */
#include "ui/UIInfoRow.h"

#include "platform/ui/Builders.h"
#include "ui/GameUI.h"

namespace hw::ui {

std::array<ProgressInfo, 3> MakeInfoRows(GameObject* parent, Vec2 topLeft, float width) {
    std::array<ProgressInfo, 3> rows;
    for (int i = 0; i < 3; ++i) {
        // Rows are 50 tall and step down by 58, leaving 8 between them: from y = -100 they start
        // at -100, -158 and -216.
        GameObject* row =
            MakeObject(parent, "Row" + std::to_string(i),
                       At(Anchor::TopLeft, topLeft + Vec2(0, -58.0f * i), {width, 50}));
        ProgressInfo& p = rows[static_cast<std::size_t>(i)];
        p.gameObject = row;
        p.imageIcon = MakeImage(row, "Icon", static_cast<const Sprite*>(nullptr),
                                At(Anchor::Left, {0, 0}, {44, 44}));
        Image* back = MakeFillBar(row, "Bar", At(Anchor::StretchBottom, {26, 2}, {-52, 16}),
                                  Color(0.55f, 0.85f, 0.45f, 0.55f));
        p.imageMiddle = back;
        // Made after the back bar under the same parent, so it is drawn over it and the paler bar
        // shows wherever the front one is shorter.
        Image* front = MakePanel(back->gameObject()->parent(), "Front", Fill(2), theme::kFill, 0);
        front->type = ImageType::Filled;
        front->raycastTarget = false;
        p.imageFront = front;
        p.textInfo = MakeText(row, "Text", "", 17, At(Anchor::StretchTop, {32, 0}, {-64, 28}),
                              TextAnchor::MiddleLeft);
        AddOutline(p.textInfo.get());
    }
    return rows;
}

// An empty optional differs from a row of kind None: the first leaves the caller's rows untouched,
// the second hides that one row.
std::optional<std::array<BDInfo, 3>> InfoRowKinds(int type, bool upgrade) {
    using B = BDInfo;
    switch (type) {
        case 0:
            return std::array{B::CapacityGold, B::CapacityElixir, B::HitPoint};
        case 1:
        case 2:
            return std::array{B::HitPoint, B::None, B::None};
        case 3:
        case 4:
            return std::array{B::Capacity, B::ProductionRate, B::HitPoint};
        case 5:
        case 6:
            return std::array{B::StorageCapacity, B::HitPoint, B::None};
        case 7:
            return std::array{B::TrainingCapacity, B::HitPoint, B::None};
        case 8:
            return std::array{B::TroopCapacity, B::HitPoint, B::None};
        case 11:
        case 12:
        case 13:
            return upgrade ? std::array{B::HitPoint, B::DamagePerSecond, B::None}
                           : std::array{B::DamagePerSecond, B::HitPoint, B::None};
        default:
            return std::nullopt;
    }
}

}  // namespace hw::ui
