#pragma once
// Anything that adds to the frame's draw list besides the world's visual components (the
// interface canvases, debug overlays). The render system calls every registered drawer once
// per frame after the world, in registration order.
#include <vector>

namespace hw {

class DrawList;

class Drawer {
  public:
    virtual ~Drawer() = default;
    virtual void Draw(DrawList& list) = 0;
};

class Drawers {
  public:
    static void Add(Drawer* d);
    static void Remove(Drawer* d);
    static const std::vector<Drawer*>& all();
};

}  // namespace hw
