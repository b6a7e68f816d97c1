#pragma once
// The scenes around the game itself: the loading screen (build index 0), which loads the logo
// screen, which moves on to the town; and the plain camera and interface canvas every such
// screen starts from.
#include <string>

namespace hw {

class Canvas;
class GameObject;
struct Color;

// A camera clearing to `background` and an interface canvas named `canvasName`.
Canvas* MakeScreen(const std::string& canvasName, Color background);

void BuildLoadingScene();
void BuildLogoScene();

}  // namespace hw
