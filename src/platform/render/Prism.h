#pragma once
// A roof on its pivot (the centre of its base): a gable roof with its ridge along local x
// (ridge="x") or z (ridge="z"), or a pyramid (shape="pyramid"). size is the base width, the
// height and the base depth; overhang widens the base on every side.
#include <string>

#include "platform/render/KeptSolid.h"
#include "platform/render/Renderer.h"

namespace hw {

enum class PrismShape { Gable, Pyramid };

class Prism : public Renderer {
    HW_COMPONENT(Prism)
  public:
    Vec3 size{1, 0.6f, 1};
    Vec3 center{0, 0, 0};
    PrismShape shape = PrismShape::Gable;
    bool ridgeAlongX = true;
    float overhang = 0;
    bool edges = true;

    void Render(RenderContext& ctx) override;
    // Fields: size, center, shape ("gable" | "pyramid"), ridge ("x" | "z"), overhang, edges.
    void Configure(const Fields& f) override;

  private:
    struct Inputs {
        SolidLook look;
        PrismShape shape = PrismShape::Gable;
        bool ridgeAlongX = false;
        float overhang = 0;
        bool operator==(const Inputs&) const = default;
        void Mix(SolidHash& h) const {
            look.Mix(h);
            h.Mix(static_cast<std::uint32_t>(shape) * 2u + (ridgeAlongX ? 1u : 0u));
            h.Mix(&overhang, 1);
        }
    };
    KeptSolid<Inputs> kept_;
};

}  // namespace hw
