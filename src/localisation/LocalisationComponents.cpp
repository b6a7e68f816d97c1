#include "localisation/LocalisationComponents.h"

#include "localisation/FixPersian.h"
#include "localisation/Lang.h"
#include "localisation/LocalisedTextMesh.h"
#include "localisation/LocalisedUIInChildren.h"
#include "localisation/LocalisedUIText.h"
#include "platform/core/Resources.h"
#include "platform/render/TextLabel3D.h"
#include "platform/ui/RichText.h"

namespace hw {

std::vector<TextLabel3D::Run> SplitDirections(const std::string& text) {
    std::vector<TextLabel3D::Run> runs;
    const TextLayout layout = LayoutText(ParseRichText(text, Color::White(), 16), {});
    for (const TextLayoutLine& line : layout.lines)
        for (const TextLayoutRun& r : line.runs) runs.push_back({r.text, r.rightToLeft});
    return runs;
}

void RegisterLocalisationComponents() {
    // World labels (building names and levels) lay Persian out as interface texts do.
    TextLabel3D::splitDirections = SplitDirections;
    ComponentRegistry::Register<Lang>("Lang");
    ComponentRegistry::Register<LocalisedUIText>("LocalisedUIText");
    ComponentRegistry::Register<LocalisedTextMesh>("LocalisedTextMesh");
    ComponentRegistry::Register<LocalisedUIInChildren>("LocalisedUIInChildren");
    ComponentRegistry::Register<FixPersian>("FixPersian");
}

}  // namespace hw
