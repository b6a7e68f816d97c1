#pragma once
// A script of player input, one line at a time, played frame by frame through the same input
// state the devices feed (`hearthwall --input FILE`). Points are in window points of a 1280×720
// window and are scaled to the real window size when played.
//
//   # comment            blank lines and everything after '#' are ignored
//   wait N               N frames with nothing happening
//   down X Y             mouse (finger 0) pressed at X Y                        1 frame
//   move X Y [FRAMES]    pointer moved to X Y in FRAMES even steps (default 1)
//   up                   mouse released where it is                             1 frame
//   tap X Y              down, then up                                          2 frames
//   drag X1 Y1 X2 Y2 F   down at X1 Y1, F frames of moves to X2 Y2, up there     F + 2 frames
//   longpress X Y        down, held 45 frames (0.75 s), up                       47 frames
//   wheel NOTCHES        wheel turned (positive: away from the player, zooms in) 1 frame
//   key NAME             a key pressed: Escape, Back, F11, Enter, Space, …        1 frame
//   finger ID down|move|up X Y   a touch-screen finger (ID 0–9)                  1 frame
//   shot FILE.png        writes the picture as it stands (no frame)
//   A ; B                runs A and B side by side, starting in the same frame (for example
//                        two fingers moving together: `finger 0 move 500 360 ; finger 1 move …`,
//                        where `finger ID move X Y FRAMES` also takes a frame count)
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace hw {

class InputScript {
  public:
    // One device event of a frame, in script points.
    struct Event {
        enum class Kind {
            MouseDown,
            MouseMove,
            MouseUp,
            Wheel,
            Key,
            FingerDown,
            FingerMove,
            FingerUp,
            Text
        };
        Kind kind = Kind::MouseMove;
        int finger = 0;
        Vec2 point{0, 0};
        float notches = 0;
        Key key = Key::Other;
        std::string text;  // typed into the focused input field
    };
    struct Frame {
        std::vector<Event> events;
        std::vector<std::string> shots;  // pictures written after this frame is drawn
    };

    // Reads a whole script; nullopt and `error` ("input.txt line 3: …") on the first line it
    // cannot read, so nothing runs from a broken script.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& name,
                                            std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    const Frame& frame(int index) const { return frames_[static_cast<std::size_t>(index)]; }

    // Queues frame `index`'s events for the next engine step, scaled from 1280×720 points to
    // the screen's current size.
    void QueueFrame(int index) const;
    // Key names a script may use ("Escape", "F11", …); nullopt for unknown ones.
    static std::optional<Key> KeyNamed(const std::string& name);

    static constexpr float kScriptWidth = 1280, kScriptHeight = 720;
    static constexpr int kLongPressFrames = 45;

  private:
    std::vector<Frame> frames_;
};

}  // namespace hw
