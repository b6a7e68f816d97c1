/*
 * Turns a failure of the definition database into a message on screen and a flag that outlives it.
 * InstallStartFailureScreen hands ShowStartFailure to the database as its handler, so it has to
 * run before the definitions are first read; StartFailed then reports the flag, which is never
 * cleared.
 */
#include "app/StartFailure.h"

#include <string>

#include "definitions/TBDatabase.h"
#include "localisation/Localisation.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Text.h"

namespace hw {
namespace {

bool& Failed() {
    static bool failed = false;
    return failed;
}

// The language files may be what is missing too; the message must read all the same.
std::string MessageText(const std::string& detail) {
    std::string text = Localisation::GetStringWithValues("game_cannot_start", detail);
    // An empty text or one starting with '^' counts as untranslated, and the English wording takes
    // over with the same detail.
    if (text.empty() || text[0] == '^')
        text = "The game cannot start: its data could not be read.\n" + detail +
               "\n\nClose the window to quit.";
    return text;
}

void ShowStartFailure(const std::string& message) {
    // Set before any interface is built, so the failure is recorded whatever happens while drawing
    // it.
    Failed() = true;
    Canvas* canvas = ui::MakeCanvas("StartFailure", 100);
    GameObject* root = canvas->gameObject();
    ui::MakeBackdrop(root, "Backdrop", Color(0.08f, 0.08f, 0.1f, 1));
    ui::MakePanel(root, "Panel", ui::Centered({1000, 420}));
    Text* text = ui::MakeText(root->FindChild("Panel"), "Message", MessageText(message), 24,
                              ui::Fill(40), TextAnchor::MiddleCenter);
    if (text) text->wrap = true;
}

}  // namespace

void InstallStartFailureScreen() {
    TBDatabase::SetFailureHandler(ShowStartFailure);
}

bool StartFailed() {
    return Failed();
}

}  // namespace hw
