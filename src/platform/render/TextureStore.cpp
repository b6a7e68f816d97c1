/*
 * Keeps CPU pictures in one shared list, where a texture's id is its index, and puts off painting
 * until the pixels are read. QueuePaint stores a job and raises the version at once; Pixels runs
 * the waiting jobs and returns the image. Entries are not removed, so an id stays valid.
 */
#include "platform/render/TextureStore.h"

#include <memory>

namespace hw {
namespace {
struct Entry {
    TextureImage image;
    std::vector<TextureStore::PaintJob> pending;
};
// Entries sit behind unique_ptr so their addresses hold when the list grows, even if a paint job
// creates a texture while Pixels works on its entry.
std::vector<std::unique_ptr<Entry>>& All() {
    static std::vector<std::unique_ptr<Entry>> all;
    return all;
}
Entry* Find(int id) {
    auto& all = All();
    if (id < 0 || id >= static_cast<int>(all.size())) return nullptr;
    return all[static_cast<std::size_t>(id)].get();
}
}  // namespace

int TextureStore::Create(int width, int height) {
    auto e = std::make_unique<Entry>();
    e->image.width = width > 0 ? width : 1;
    e->image.height = height > 0 ? height : 1;
    e->image.rgba.assign(
        static_cast<std::size_t>(e->image.width) * static_cast<std::size_t>(e->image.height) * 4,
        0);
    // Starts at 1, since version() answers 0 for an unknown id.
    e->image.version = 1;
    All().push_back(std::move(e));
    return static_cast<int>(All().size()) - 1;
}

bool TextureStore::Exists(int id) {
    return Find(id) != nullptr;
}
int TextureStore::width(int id) {
    return Find(id) ? Find(id)->image.width : 0;
}
int TextureStore::height(int id) {
    return Find(id) ? Find(id)->image.height : 0;
}
int TextureStore::count() {
    return static_cast<int>(All().size());
}

void TextureStore::QueuePaint(int id, PaintJob job) {
    if (Entry* e = Find(id)) {
        e->pending.push_back(std::move(job));
        e->image.version += 1;
    }
}

const TextureImage* TextureStore::Pixels(int id) {
    Entry* e = Find(id);
    if (!e) return nullptr;
    while (!e->pending.empty()) {
        // A job may queue another: take the list first, then look again.
        auto jobs = std::move(e->pending);
        // A moved-from vector has no promised contents, so it is emptied before jobs can add to
        // it.
        e->pending.clear();
        for (auto& job : jobs) job(e->image);
    }
    return &e->image;
}

std::uint64_t TextureStore::version(int id) {
    Entry* e = Find(id);
    return e ? e->image.version : 0;
}

}  // namespace hw
