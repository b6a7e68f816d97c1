/*
 * Turns a text script of taps, drags, keys and pictures into a list of frames and feeds them to
 * the input state one at a time. Parse cuts each line into parts at semicolons, the compiler makes
 * each part into its own run of frames, and Parse lays those runs side by side from the line's
 * first frame. The next line begins where the longest part ended. The first mistake stops the
 * parse with a message naming the line. Points stay in script units until QueueFrame scales them
 * to the screen.
 */
#include "platform/host/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/core/Screen.h"
#include "platform/io/Files.h"

namespace hw {

namespace {

using Event = InputScript::Event;
using Kind = InputScript::Event::Kind;
using Frames = std::vector<InputScript::Frame>;

constexpr int kMaxFrames = 1000000;  // a bit under five hours at 60 frames a second

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word has to be used up by strtof, so 12px fails while 12.5 and 1e3 pass. The finite
// test keeps out inf and nan, which strtof also accepts.
bool ParseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Seven digits fit an int easily, so atoi cannot overflow before the range is tested. Callers pass
// min 0 where no frames is fine and 1 where glide needs a frame.
bool ParseCount(const std::string& text, int min, int& out) {
    if (text.empty() || text.size() > 7) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return out >= min && out <= kMaxFrames;
}

Event MakeEvent(Kind kind, Vec2 point, int finger = 0) {
    Event e;
    e.kind = kind;
    e.point = point;
    e.finger = finger;
    return e;
}

// Turns the parts of a script line into frames; keeps where the pointer and the fingers are
// so that `move` and `up` start from there.
class Compiler {
  public:
    // Frames for one command, or an error text.
    bool Compile(const std::vector<std::string>& w, Frames& out, std::vector<std::string>& shots,
                 std::string& error) {
        const std::string& cmd = w[0];
        const std::size_t args = w.size() - 1;
        // Reads two words without a bounds check, so callers test the argument count first in the
        // same condition.
        auto point = [&](std::size_t at, Vec2& p) {
            return ParseNumber(w[at], p.x) && ParseNumber(w[at + 1], p.y);
        };
        auto single = [&](Event e) { out.push_back(InputScript::Frame{{e}, {}}); };
        auto glide = [&](Kind kind, int finger, Vec2 from, Vec2 to, int frames) {
            // Starts at 1 so that the starting point is not sent again and the last frame reaches
            // the end: from x 0 to 100 in 4 frames gives 25, 50, 75 and 100.
            for (int i = 1; i <= frames; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(frames);
                single(MakeEvent(kind, from + (to - from) * t, finger));
            }
        };
        Vec2 a, b;
        int n = 0;
        if (cmd == "wait") {
            if (args != 1 || !ParseCount(w[1], 0, n)) return Fail(error, "wait N (frames)");
            out.resize(static_cast<std::size_t>(n));
        } else if (cmd == "down") {
            if (args != 2 || !point(1, a)) return Fail(error, "down X Y");
            pointer_ = a;
            single(MakeEvent(Kind::MouseDown, a));
        } else if (cmd == "move") {
            // Without a frame count the pointer jumps in one frame. The glide starts at the last
            // known pointer position, which is (0, 0) at the start of a script.
            if ((args != 2 && args != 3) || !point(1, a) || (args == 3 && !ParseCount(w[3], 1, n)))
                return Fail(error, "move X Y [FRAMES]");
            glide(Kind::MouseMove, 0, pointer_, a, args == 3 ? n : 1);
            pointer_ = a;
        } else if (cmd == "up") {
            if (args != 0) return Fail(error, "up");
            single(MakeEvent(Kind::MouseUp, pointer_));
        } else if (cmd == "tap") {
            if (args != 2 || !point(1, a)) return Fail(error, "tap X Y");
            pointer_ = a;
            // Press and release go into separate frames, so a tap takes two frames and the game
            // sees the button held in between.
            single(MakeEvent(Kind::MouseDown, a));
            single(MakeEvent(Kind::MouseUp, a));
        } else if (cmd == "drag") {
            if (args != 5 || !point(1, a) || !point(3, b) || !ParseCount(w[5], 1, n))
                return Fail(error, "drag X1 Y1 X2 Y2 FRAMES");
            // Press and release add a frame each: a drag over 10 frames takes 12.
            single(MakeEvent(Kind::MouseDown, a));
            glide(Kind::MouseMove, 0, a, b, n);
            single(MakeEvent(Kind::MouseUp, b));
            pointer_ = b;
        } else if (cmd == "longpress") {
            if (args != 2 || !point(1, a)) return Fail(error, "longpress X Y");
            pointer_ = a;
            single(MakeEvent(Kind::MouseDown, a));
            // These empty frames keep the button held without moving it, between the press and the
            // release.
            out.resize(out.size() + InputScript::kLongPressFrames);
            single(MakeEvent(Kind::MouseUp, a));
        } else if (cmd == "wheel") {
            float notches = 0;
            if (args != 1 || !ParseNumber(w[1], notches)) return Fail(error, "wheel NOTCHES");
            Event e = MakeEvent(Kind::Wheel, pointer_);
            e.notches = notches;
            single(e);
        } else if (cmd == "key") {
            std::optional<Key> key = args == 1 ? InputScript::KeyNamed(w[1]) : std::nullopt;
            if (!key)
                return Fail(error,
                            "key NAME (Escape, Back, F3, F11, Enter, Space, Tab, Backspace, "
                            "Delete, Left, Right, Home, End)");
            Event e;
            e.kind = Kind::Key;
            e.key = *key;
            single(e);
        } else if (cmd == "type") {
            if (args < 1) return Fail(error, "type TEXT");
            Event e;
            e.kind = Kind::Text;
            // Words are joined by single spaces, so longer gaps shrink to one. A # or ; cannot be
            // typed, because Parse has already cut the line at those.
            for (std::size_t i = 1; i < w.size(); ++i) e.text += (i > 1 ? " " : "") + w[i];
            single(e);
        } else if (cmd == "finger") {
            int id = 0;
            // The count comes first, as the later tests read words that may not exist. A fifth
            // argument is taken with move alone; an unknown action with four arguments is caught
            // further down.
            if (args < 4 || !ParseCount(w[1], 0, id) || id > 9 || !point(3, a) ||
                (args == 5 && (w[2] != "move" || !ParseCount(w[5], 1, n))) || args > 5)
                return Fail(error, "finger ID down|move|up X Y (ID 0-9; move takes [FRAMES])");
            const std::string& what = w[2];
            if (what == "down") {
                single(MakeEvent(Kind::FingerDown, a, id));
            } else if (what == "move") {
                // A finger not seen before has no starting point, so its move stays at the target
                // for all its frames.
                auto at = fingers_.find(id);
                glide(Kind::FingerMove, id, at == fingers_.end() ? a : at->second, a,
                      args == 5 ? n : 1);
            } else if (what == "up") {
                single(MakeEvent(Kind::FingerUp, a, id));
            } else {
                return Fail(error, "finger ID down|move|up X Y");
            }
            // Kept after up as well, so a later move of this finger without a new down starts from
            // where it was lifted.
            fingers_[id] = a;
        } else if (cmd == "shot") {
            if (args != 1) return Fail(error, "shot FILE.png");
            // Adds no frames of its own; Parse decides which frame the picture belongs to once the
            // whole line is read.
            shots.push_back(w[1]);
        } else {
            error = "unknown command '" + cmd +
                    "' (wait, down, move, up, tap, drag, longpress, wheel, key, finger, shot)";
            return false;
        }
        return true;
    }

  private:
    static bool Fail(std::string& error, const std::string& form) {
        error = "expected " + form;
        return false;
    }
    Vec2 pointer_{0, 0};
    std::map<int, Vec2> fingers_;
};

// Cuts at the first # wherever it stands, even in the middle of a word.
std::string StripComment(const std::string& line) {
    std::size_t hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

}  // namespace

std::optional<Key> InputScript::KeyNamed(const std::string& name) {
    static const std::map<std::string, Key> keys = {
        {"Escape", Key::Escape}, {"Back", Key::Back},   {"F11", Key::F11},
        {"F3", Key::F3},         {"Enter", Key::Enter}, {"Return", Key::Enter},
        {"Space", Key::Space},   {"Tab", Key::Tab},     {"Backspace", Key::Backspace},
        {"Delete", Key::Delete}, {"Left", Key::Left},   {"Right", Key::Right},
        {"Home", Key::Home},     {"End", Key::End},
    };
    // "escape" and "ESCAPE" are meant as much as "Escape".
    for (const auto& [known, key] : keys)
        if (known.size() == name.size() &&
            std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
                // The casts matter because tolower is undefined for negative values, which a plain
                // char can hold. The sizes are compared beforehand since equal reads as many
                // characters of the given name as the known one has.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return key;
    return std::nullopt;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name,
                                              std::string& error) {
    InputScript script;
    // One compiler serves the whole script, so pointer and finger positions carry over from line
    // to line.
    Compiler compiler;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Files with Windows line ends leave a carriage return here, which would otherwise show up
        // in the line quoted by an error.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t start = script.frames_.size();
        std::stringstream parts(StripComment(line));
        std::vector<std::string> shots;
        for (std::string part; std::getline(parts, part, ';');) {
            std::vector<std::string> w = Words(part);
            // Lets blank lines, comment lines and a trailing semicolon through without an error.
            if (w.empty()) continue;
            Frames frames;
            std::string why;
            if (!compiler.Compile(w, frames, shots, why)) {
                error =
                    name + " line " + std::to_string(number) + ": " + why + " in '" + line + "'";
                return std::nullopt;
            }
            // Parts of one line run side by side from the line's first frame.
            if (script.frames_.size() < start + frames.size())
                script.frames_.resize(start + frames.size());
            // Events that share a frame keep the order of their parts. A drag over 10 frames
            // beside wait 30 fills the first 12 frames, and the line takes 30. The parts are still
            // compiled in turn, so a move starts from where an earlier down on the same line put
            // the pointer, though both events fall in the first frame.
            for (std::size_t i = 0; i < frames.size(); ++i)
                for (const Event& e : frames[i].events)
                    script.frames_[start + i].events.push_back(e);
            // Tested after each part, and one part's count is itself limited, so the list cannot
            // grow far past the limit before this stops it.
            if (script.frames_.size() > kMaxFrames) {
                error = name + " line " + std::to_string(number) +
                        ": the script runs longer than " + std::to_string(kMaxFrames) + " frames";
                return std::nullopt;
            }
        }
        if (shots.empty()) continue;
        // A picture shows what the frames before its line drew; one at the very start waits
        // for a first frame.
        if (start == 0 && script.frames_.empty()) script.frames_.emplace_back();
        // After wait 5, a line with shot and tap starts at frame 5, so its picture goes to frame 4
        // and does not show the tap. On a line that starts at frame 0 the picture goes to frame 0
        // itself.
        Frame& after = script.frames_[start == 0 ? 0 : start - 1];
        after.shots.insert(after.shots.end(), shots.begin(), shots.end());
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::optional<std::string> text = Files::ReadAll(path);
    if (!text) {
        error = "cannot read the input script " + path;
        return std::nullopt;
    }
    // The path doubles as the script's name in error messages.
    return Parse(*text, path, error);
}

void InputScript::QueueFrame(int index) const {
    if (index < 0 || index >= frameCount()) return;
    // Worked out anew for each frame, so a resized window keeps points in proportion: halfway
    // across the script's width lands halfway across the screen. Width and height scale
    // separately.
    const Vec2 scale(static_cast<float>(Screen::width()) / kScriptWidth,
                     static_cast<float>(Screen::height()) / kScriptHeight);
    InputState& s = InputState::Get();
    for (const Event& e : frame(index).events) {
        const Vec2 p = e.point * scale;
        switch (e.kind) {
            case Kind::MouseDown:
                s.QueueMouseButton(0, true, p);
                break;
            case Kind::MouseMove:
                s.QueueMouseMove(p);
                break;
            case Kind::MouseUp:
                s.QueueMouseButton(0, false, p);
                break;
            case Kind::Wheel:
                s.QueueWheel(e.notches);
                break;
            case Kind::Key:
                s.QueueKeyDown(e.key);
                break;
            case Kind::FingerDown:
                s.QueueFingerDown(e.finger, p);
                break;
            case Kind::FingerMove:
                s.QueueFingerMove(e.finger, p);
                break;
            case Kind::FingerUp:
                s.QueueFingerUp(e.finger, p);
                break;
            case Kind::Text:
                s.QueueText(e.text);
                break;
        }
    }
}

}  // namespace hw
