/*
 * Packs pictures into shared texture pages and keeps one sprite record per name. Add and AddPixels
 * reserve a block at once through Place and Allocate, then queue the pixel work with TextureStore
 * as a closure that owns its data. Records and pages live in one static atlas, and each public
 * entry point first makes sure the built-in icons are in.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/BuiltinIcons.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCanvas.h"
#include "platform/render/TextureStore.h"

namespace hw {
namespace {

constexpr int kPageSize = 1024;
constexpr int kPadding = 2;  // texture pixels between neighbours, so smoothing never bleeds

// Blocks fill a page in shelves from left to right: cursorX is the next free column, shelfY the
// top of the current shelf and shelfHeight its tallest block so far.
struct Page {
    int texture = -1;
    int width = 0, height = 0;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
};

struct Atlas {
    std::map<std::string, std::unique_ptr<Sprite>> sprites;
    std::vector<Page> pages;
    bool builtinsAdded = false;
    bool addingBuiltins = false;
};

Atlas& TheAtlas() {
    static Atlas atlas;
    return atlas;
}

void EnsureBuiltins() {
    Atlas& a = TheAtlas();
    // Calls to Add or Get made while AddBuiltinIcons runs land here again; addingBuiltins makes
    // them return instead of recursing without end.
    if (a.builtinsAdded || a.addingBuiltins) return;
    a.addingBuiltins = true;
    AddBuiltinIcons();
    a.addingBuiltins = false;
    a.builtinsAdded = true;
}

// Finds room for a w × h block (texture pixels); returns the page index and the corner.
int Allocate(int w, int h, int& outX, int& outY) {
    Atlas& a = TheAtlas();
    // Padding goes on all four sides: a 128 × 128 block takes 132 × 132.
    int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    if (pw > kPageSize || ph > kPageSize) {
        // Too big to share a page: one of its own.
        Page p;
        p.width = pw;
        p.height = ph;
        p.texture = TextureStore::Create(pw, ph);
        // Leaves no room below. A tall page exactly 1024 wide passes the width test in the search,
        // and this keeps other blocks off it.
        p.shelfY = ph;
        a.pages.push_back(p);
        outX = kPadding;
        outY = kPadding;
        return static_cast<int>(a.pages.size()) - 1;
    }
    for (std::size_t i = 0; i < a.pages.size(); ++i) {
        Page& p = a.pages[i];
        if (p.width != kPageSize) continue;
        // The step to a new shelf stays even if the height test then turns the block away.
        if (p.cursorX + pw > p.width) {  // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + ph > p.height) continue;
        outX = p.cursorX + kPadding;
        outY = p.shelfY + kPadding;
        p.cursorX += pw;
        p.shelfHeight = std::max(p.shelfHeight, ph);
        return static_cast<int>(i);
    }
    Page p;
    p.width = p.height = kPageSize;
    p.texture = TextureStore::Create(kPageSize, kPageSize);
    a.pages.push_back(p);
    // The block fits an empty page, so this second call succeeds without going deeper.
    return Allocate(w, h, outX, outY);
}

Sprite* Place(const std::string& name, int w, int h, Vec2 size, int& outX, int& outY) {
    Atlas& a = TheAtlas();
    int index = Allocate(w, h, outX, outY);
    const Page& page = a.pages[static_cast<std::size_t>(index)];
    auto& slot = a.sprites[name];
    // Redrawing a name takes a new block and leaves the old one in use; the record is overwritten
    // in place, so pointers held by callers show the new picture.
    if (!slot) slot = std::make_unique<Sprite>();
    slot->name = name;
    slot->texture = page.texture;
    // Uses the page's own size, since oversized pages differ. On a shared page a 128-wide block at
    // x = 2 spans u from 2/1024 to 130/1024.
    slot->uv0 = {static_cast<float>(outX) / static_cast<float>(page.width),
                 static_cast<float>(outY) / static_cast<float>(page.height)};
    slot->uv1 = {static_cast<float>(outX + w) / static_cast<float>(page.width),
                 static_cast<float>(outY + h) / static_cast<float>(page.height)};
    slot->pixelSize = size;
    return slot.get();
}

}  // namespace

const Sprite* SpriteAtlas::Get(const std::string& name) {
    EnsureBuiltins();
    auto& sprites = TheAtlas().sprites;
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second.get();
}

const Sprite* SpriteAtlas::GetOrFallback(const std::string& name) {
    if (const Sprite* s = Get(name)) return s;
    return Get(kFallbackName);
}

const Sprite* SpriteAtlas::Add(const std::string& name, Vec2 size, SpritePainter painter) {
    EnsureBuiltins();
    // Written as !(size.x > 0) so that NaN is rejected too.
    if (name.empty() || !painter || !(size.x > 0) || !(size.y > 0) || size.x > 4096 ||
        size.y > 4096) {
        Log::Error("SpriteAtlas: cannot add sprite '" + name + "' (needs a name, a painter and " +
                   "a size between 1 and 4096)");
        return nullptr;
    }
    int lw = static_cast<int>(std::ceil(size.x)), lh = static_cast<int>(std::ceil(size.y));
    // Built just to learn the rounded pixel size, so the reserved block matches what the queued
    // canvas will copy. A width of 20.5 becomes 21 logical and 42 texture pixels.
    SpriteCanvas probe(lw, lh, kPaintScale);
    int x = 0, y = 0;
    Sprite* s = Place(name, probe.pixelWidth(), probe.pixelHeight(), size, x, y);
    TextureStore::QueuePaint(s->texture,
                             [painter = std::move(painter), lw, lh, x, y](TextureImage& img) {
                                 SpriteCanvas canvas(lw, lh, kPaintScale);
                                 painter(canvas);
                                 canvas.CopyTo(img, x, y);
                             });
    return s;
}

const Sprite* SpriteAtlas::AddPixels(const std::string& name, int width, int height,
                                     const std::uint8_t* rgba, Vec2 size) {
    EnsureBuiltins();
    if (name.empty() || !rgba || width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("SpriteAtlas: cannot add picture '" + name + "' (needs a name and pixels)");
        return nullptr;
    }
    if (!(size.x > 0) || !(size.y > 0))
        size = {static_cast<float>(width) / kPaintScale, static_cast<float>(height) / kPaintScale};
    // The queued closure owns this copy, so the caller may free its buffer after the call.
    std::vector<std::uint8_t> copy(
        rgba, rgba + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    int x = 0, y = 0;
    Sprite* s = Place(name, width, height, size, x, y);
    TextureStore::QueuePaint(s->texture, [copy = std::move(copy), width, height, x,
                                          y](TextureImage& img) {
        // Page rows are longer than picture rows, so each row is copied on its own. Nothing is
        // clipped: this relies on img having the size of the page the block was reserved in.
        for (int row = 0; row < height; ++row) {
            std::size_t src = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4;
            std::size_t dst =
                (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(img.width) +
                 static_cast<std::size_t>(x)) *
                4;
            std::copy_n(copy.begin() + static_cast<std::ptrdiff_t>(src),
                        static_cast<std::size_t>(width) * 4,
                        img.rgba.begin() + static_cast<std::ptrdiff_t>(dst));
        }
    });
    return s;
}

std::vector<std::string> SpriteAtlas::Names() {
    EnsureBuiltins();
    std::vector<std::string> out;
    for (auto& [name, s] : TheAtlas().sprites) out.push_back(name);
    return out;
}

}  // namespace hw
