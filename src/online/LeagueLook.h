#pragma once
// How a league number shows: its division sign, its tier's icon colour and its name. Leagues
// run from 1 (lowest) to 18 in six tiers of three divisions (III, II, I).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hw::online {

inline constexpr int kLeagueCount = 18;
inline constexpr int kTierCount = 6;

// "III", "II" or "I" for 1 … 18; "I" for 0; "" for anything else.
std::string DivisionSign(int league);
// 0 … 5 for 1 … 18; −1 outside (no icon: nothing is indexed past the tiers).
int TierIndex(int league);

// The atlas name of the league badge (a light shield the tier colour tints), drawn on first use.
const std::string& TierBadge();
// The tier icons (one colour per tier) and the 18 league names the rows are made with.
const std::vector<Color>& TierIcons();
std::vector<std::string> LeagueNames();
// The name of a league, or "" outside 1 … 18.
std::string LeagueName(const std::vector<std::string>& names, int league);

}  // namespace hw::online
