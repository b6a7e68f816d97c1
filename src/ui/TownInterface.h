#pragma once
// The town's interface beyond the heads-up display: the passing alert, the command bar, the
// shop, the information, upgrade and training dialogs, the screen buttons (shop, Gems, huts,
// options, league, attack) and the icons; the building jobs' requests to the interface are
// routed to them.
namespace hw {

class SceneTown;

void BuildTownInterface(SceneTown* town);

}  // namespace hw
