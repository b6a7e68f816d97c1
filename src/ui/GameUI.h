#pragma once
// What the town's panels share: the message-box request, the modal and tutorial questions, the
// price of a purchase, the pop-up of a row of cards, and the dialogs each panel opens.
#include <array>
#include <functional>
#include <string>

#include "definitions/BuildingDef.h"
#include "definitions/ProgressInfo.h"
#include "platform/core/Math.h"

namespace hw {

class Building;
class GameObject;
class Image;
class Text;

namespace ui {

// A question for the message box: text, title, button labels joined by "," and the atlas name
// of its icon. The answer is the pressed button's index, -1 when closed otherwise.
struct MessageRequest {
    std::string text, title, buttons, icon;
};
void Ask(const MessageRequest& request, std::function<void(int)> answer);
// Where the questions go instead of the message box (tests); without either they are logged
// and answered -1.
extern std::function<void(const MessageRequest&, std::function<void(int)>)> messageBox;

// A modal dialog is open (the command bar and the town's gestures wait).
bool ModalShown();
void SetModalShown(bool shown);
// The tutorial runs only once it exists in the scene and its progress is below 100.
bool TutorialRunning();
extern bool tutorialPresent;
// Whether the player has come as far as tutorial step `step`; a game without the tutorial
// holds nothing back from its players (the won battle's Gem bonus waits for step 12).
bool TutorialReached(int step);

bool Alive(const Building* b);
// Takes `gems` off the player's Gems when there are enough; false (nothing taken) otherwise.
bool SpendGems(int gems);

// The level record a purchase of `type` pays with. A builder hut's Gem price follows how many
// huts the town already has (others): 250, 1000 and 2000 for the second, third and fourth.
BuildingDef PurchaseDef(int type, int others);
// How many buildings of b's type stand in the town besides b.
int CountOthers(const Building& b);

// The canvas the dialogs and the shop are drawn on.
GameObject* DialogCanvas();
// The back key went down this frame and nothing has used it yet; UseBackKey() takes it.
bool BackKeyDown();
void UseBackKey();
bool MessageBoxShown();

// Animations of the panels.
// An element's local position from `from` to `to` after `delay` (a button arriving in its row).
void PopUp(GameObject* go, Vec2 from, Vec2 to, float time, float delay);
// A panel's anchored position, eased out.
void SlideTo(GameObject* go, Vec2 from, Vec2 to, float time);
// An image's opacity.
void FadeImage(Image* image, float from, float to, float time);
// The object goes inactive after `delay`.
void SwitchOffAfter(GameObject* go, float delay);
// A shop card fades in (over kCardFadeIn seconds) and pulses once after `delay`.
inline constexpr float kCardFadeIn = 0.1f;
void CardArrive(GameObject* go, float delay);
// Stops the animations that target the object (a panel shown again while it was hiding).
void CancelAnimations(GameObject* go);
void AddOutline(Text* text);
// The cross every close button carries, the message box's and the options' too.
inline constexpr const char* kCloseMark = "\xE2\x9C\x95";  // ✕
// The red close button in a panel's top right corner.
void MakeCloseButton(GameObject* panel, const std::string& name, std::function<void()> onClick);

// Switches the rows on and fills them for the building (with the next level when `next`).
void FillBuildingRows(Building& b, std::array<ProgressInfo, 3>& rows, bool next);

// The dialogs the bar opens.
void ShowInfo(Building* b);
void ShowUpgrade(Building* b);
void ShowTraining(Building* b);

}  // namespace ui
}  // namespace hw
