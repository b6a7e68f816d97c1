/*
 * Ties component names to their classes in one explicit list, which is why it includes the full
 * header of each type it registers. A new drawing component has to be added here by hand to be
 * known by name.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/FadeOut.h"
#include "platform/render/FpsCounter.h"
#include "platform/render/GroundDisc.h"
#include "platform/render/GroundQuad.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Prism.h"
#include "platform/render/ShadedBox.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/WorldBar.h"

namespace hw {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<ShadedBox>("ShadedBox");
    ComponentRegistry::Register<GroundQuad>("GroundQuad");
    ComponentRegistry::Register<GroundDisc>("GroundDisc");
    ComponentRegistry::Register<Prism>("Prism");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<TextLabel3D>("TextLabel3D");
    // Draws nothing itself; the render context reads sorting groups to order the visuals beneath
    // them.
    ComponentRegistry::Register<SortingGroup>("SortingGroup");
    ComponentRegistry::Register<ParticleEmitter>("ParticleEmitter");
    // The strings are separate from the class names, so renaming a class need not change the name
    // it is registered under.
    ComponentRegistry::Register<FadeOut>("FadeOut");
    ComponentRegistry::Register<WorldBar>("WorldBar");
    ComponentRegistry::Register<FpsCounter>("FpsCounter");
}

}  // namespace hw
