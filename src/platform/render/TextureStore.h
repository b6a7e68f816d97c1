#pragma once
// Pictures the game makes on the CPU (the sprite atlas pages), by texture id. A backend uploads
// a texture when its version changes; a headless run never asks for the pixels, so pending
// paint jobs never run and cost nothing.
#include <cstdint>
#include <functional>
#include <vector>

namespace hw {

struct TextureImage {
    int width = 0;
    int height = 0;
    // Straight (not premultiplied) RGBA, one byte each in memory order R, G, B, A.
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;  // raised on every change
};

class TextureStore {
  public:
    using PaintJob = std::function<void(TextureImage&)>;
    // A new transparent texture; its id is never reused.
    static int Create(int width, int height);
    static bool Exists(int id);
    static int width(int id);
    static int height(int id);
    static int count();
    // Runs when the pixels are next asked for (in the order queued).
    static void QueuePaint(int id, PaintJob job);
    // The current pixels with every queued job done; nullptr for an unknown id.
    static const TextureImage* Pixels(int id);
    // Version without running paint jobs (a queued job counts as a change).
    static std::uint64_t version(int id);
};

}  // namespace hw
