#pragma once
// The clouds of the scene fade: a canvas above every other one with a pale sky and puffs of
// cloud that slide in from both sides to cover the screen, and slide apart to clear it. Built
// from tweens on the cover's elements.
namespace hw {

class GameObject;

namespace clouds {

// The cover, switched off (nothing drawn) until it covers or clears.
GameObject* MakeCover();
// Slides the clouds in and fades the sky up over `seconds`; it then stays covering.
void Cover(GameObject* cover, float seconds);
// Shows the cover fully closed at once, then slides it open over `seconds` and switches it off.
void Clear(GameObject* cover, float seconds);

}  // namespace clouds
}  // namespace hw
