#pragma once
// A solid box standing on its pivot (the centre of its bottom face): the three faces the view
// shows are lit differently, top brightest. Template fields: size="2 1 2" color="#b03030"
// center="0 0 0" edges="true".
#include "platform/render/KeptSolid.h"
#include "platform/render/Renderer.h"

namespace hw {

class ShadedBox : public Renderer {
    HW_COMPONENT(ShadedBox)
  public:
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};  // local position of the bottom centre
    bool edges = true;     // thin darker lines along the edges

    void Render(RenderContext& ctx) override;
    void Configure(const Fields& f) override;

  private:
    KeptSolid<SolidLook> kept_;
};

}  // namespace hw
