/*
 * Turns numbered local offsets into world positions through the object's transform.
 */
#include "platform/core/MuzzlePoint.h"

#include <sstream>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace hw {

Vec3 MuzzlePoint::GetPoint(int number) const {
    if (number < 0 || number >= static_cast<int>(points.size())) return transform().position();
    return transform().TransformPoint(points[static_cast<std::size_t>(number)]);
}

void MuzzlePoint::Configure(const Fields& fields) {
    std::vector<std::string> parts;
    // Returning before the clear keeps the points set earlier.
    if (!fields.Get("points", parts)) return;
    points.clear();
    for (const std::string& part : parts) {
        // A one-entry Fields does the number parsing. A bad part is dropped, so of three parts
        // with a bad second, the third becomes point 1.
        Fields one;
        one.Set("p", part);
        Vec3 p(0);
        if (one.Get("p", p))
            points.push_back(p);
        else
            Log::Warning("MuzzlePoint: point '" + part + "' is not three numbers");
    }
}

}  // namespace hw
