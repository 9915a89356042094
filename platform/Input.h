#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace patrol {

// Virtual input: named axes fed by on-screen sticks or keys, and keys by name ("W", "A",
// "Up", "Left", "Space", "Escape", ...). Down/up edges hold for the frame they happened in.
class Input {
public:
    void SetAxis(std::string_view axis, float value);
    float Axis(std::string_view axis) const;
    void SetKey(std::string_view key, bool down);
    bool Key(std::string_view key) const;
    bool KeyDown(std::string_view key) const;  // went down this frame
    bool AnyKeyDown() const { return !down_.empty(); }
    bool KeyUp(std::string_view key) const;  // went up this frame
    // Clears the edges. Inline: every frame ends here, and most frames have none.
    void EndFrame() {
        if (!down_.empty()) down_.clear();
        if (!up_.empty()) up_.clear();
    }
    void Clear();

    // The whole state, as a recording keeps it and a replay puts it back.
    struct State {
        std::map<std::string, float, std::less<>> axes;
        std::set<std::string, std::less<>> held;
        std::set<std::string, std::less<>> down;
        std::set<std::string, std::less<>> up;
        bool operator==(const State&) const = default;
    };
    State Snapshot() const { return {axes_, held_, down_, up_}; }
    // Whether the state differs from `s` (cheaper than comparing a fresh snapshot).
    bool Differs(const State& s) const {
        return axes_ != s.axes || held_ != s.held || down_ != s.down || up_ != s.up;
    }
    void Restore(const State& s) {
        axes_ = s.axes;
        held_ = s.held;
        down_ = s.down;
        up_ = s.up;
    }

    static float GetAxis(std::string_view axis);
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);

private:
    std::map<std::string, float, std::less<>> axes_;
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> down_;
    std::set<std::string, std::less<>> up_;
};

}  // namespace patrol
