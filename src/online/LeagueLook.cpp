#include "online/LeagueLook.h"

namespace hw::online {

std::string DivisionSign(int league) {
    if (league == 0) return "I";
    if (league < 1 || league > kLeagueCount) return "";
    static const char* signs[] = {"III", "II", "I"};
    return signs[(league - 1) % 3];
}

int TierIndex(int league) {
    return league >= 1 && league <= kLeagueCount ? (league - 1) / 3 : -1;
}

const std::vector<Color>& TierIcons() {
    static const std::vector<Color> icons = {
        {0.80f, 0.50f, 0.25f, 1},  // bronze
        {0.75f, 0.78f, 0.82f, 1},  // silver
        {1.00f, 0.80f, 0.20f, 1},  // gold
        {0.45f, 0.85f, 0.95f, 1},  // crystal
        {0.70f, 0.40f, 0.95f, 1},  // master
        {0.95f, 0.30f, 0.30f, 1},  // champion
    };
    return icons;
}

const std::vector<std::string>& LeagueNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const char* tier : {"Bronze", "Silver", "Gold", "Crystal", "Master", "Champion"})
            for (int d = 0; d < 3; ++d) n.push_back(std::string(tier) + " league");
        return n;
    }();
    return names;
}

std::string LeagueName(const std::vector<std::string>& names, int league) {
    if (league < 1 || league > static_cast<int>(names.size())) return "";
    return names[static_cast<std::size_t>(league - 1)];
}

}  // namespace hw::online
