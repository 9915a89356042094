/*
 * Builds the controls page as plain text, one string per vehicle, from the current key and
 * controller bindings. Each frame every column is built again and compared with the string last
 * written, so a changed binding shows without any notice from the options, and an unchanged column
 * leaves its text object alone. Enabling the page forgets those strings and so forces a full
 * write.
 */
#include "menus/ControlsPage.h"

#include "platform/PlayerOptions.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ControlsPage, Component) {}

namespace {

// The separator goes in only once there is text before it, so keys labelled W and Up give "W / Up"
// and a single key stands alone.
std::string Keys(std::initializer_list<KeyAction> actions) {
    const PlayerOptions& o = PlayerOptions::Current();
    std::string text;
    for (KeyAction a : actions) text += (text.empty() ? "" : " / ") + KeyLabel(o.Key(a));
    return text;
}

std::string Pad(std::initializer_list<PadAction> actions) {
    const PlayerOptions& o = PlayerOptions::Current();
    std::string text;
    for (PadAction a : actions) text += (text.empty() ? "" : " / ") + PadButtonLabel(o.Pad(a));
    return text;
}

// One control: what it does, its keys, then its controller and on-screen controls, each line
// short enough for the column (a wrapped line would lose its indent).
std::string Row(const char* action, const std::string& keys, const std::string& pad,
                const char* screen) {
    // With "Respawn", "-", "Y" and "Respawn" the three lines are "Respawn", then an indented "-",
    // then an indented "Y | Respawn".
    return std::string(action) + "\n     " + keys + "\n     " + pad + " | " + screen + "\n";
}

// A legend for the two indented lines under each action; it must keep the order in which Row
// writes them.
constexpr const char* kHeading = "keys\ncontroller | on screen\n\n";

}  // namespace

std::string ControlsPage::Column(Vehicle v) {
    using K = KeyAction;
    using P = PadAction;
    const std::string pause = Keys({K::Escape});
    switch (v) {
        case Driving:
            // The first literal is wrapped in std::string because two C strings cannot be joined
            // with +.
            return std::string("CAR AND TRUCK\n") + kHeading +
                   Row("Accelerate", Keys({K::W, K::Up}), "RT", "hold Gas") +
                   Row("Brake, reverse", Keys({K::S, K::Down}), "LT", "hold Brake") +
                   Row("Steer", Keys({K::A, K::D}) + ", " + Keys({K::Left, K::Right}), "left stick",
                       "hold < or >") +
                   Row("Camera view", Keys({K::C}), Pad({P::Camera}), "Camera") +
                   Row("Respawn", "-", Pad({P::Respawn}), "Respawn") +
                   Row("Pause", pause, Pad({P::Back, P::Pause}), "II") +
                   Row("Start the mission", Keys({K::Space, K::Return}), Pad({P::Confirm}),
                       "Start");
        case Helicopter:
            return std::string("HELICOPTER\n") + kHeading +
                   Row("Climb / sink", Keys({K::Up, K::Down}), "right stick",
                       "lift lever up / down") +
                   Row("Fly forward / back", Keys({K::W, K::S}), "left stick", "stick up / down") +
                   Row("Turn", Keys({K::A, K::D}) + ", " + Keys({K::Left, K::Right}), "left stick",
                       "stick left / right") +
                   Row("Camera view", Keys({K::C}), Pad({P::Camera}), "Camera") +
                   Row("Pause", pause, Pad({P::Back, P::Pause}), "II") +
                   "Touch down gently on the glowing column.\n";
        // This column also ends with the keys that belong to no single vehicle.
        case Animals:
            return std::string("DOG AND HORSE\n") + kHeading +
                   Row("Run / walk back", Keys({K::W, K::Up}) + " / " + Keys({K::S, K::Down}),
                       "left stick", "stick up / down") +
                   Row("Turn", Keys({K::A, K::D}) + ", " + Keys({K::Left, K::Right}), "left stick",
                       "stick left / right") +
                   Row("Kick", "-", Pad({P::Kick}), "Kick") +
                   Row("Rear up", "-", Pad({P::Rear}), "Up") +
                   Row("Stand still", "-", Pad({P::Stand}), "Stand") +
                   Row("Pause", pause, Pad({P::Back, P::Pause}), "II") +
                   "\nEverywhere: " + Keys({K::Controls}) + " this page,\n" +
                   Keys({K::Fullscreen}) + " full screen, " + Keys({K::Fps}) + " frame rate.\n";
        // kVehicles is the count and not a column, so it yields an empty string.
        default:
            return {};
    }
}

void ControlsPage::OnEnabled() {
    // Against an empty copy every column that has text counts as changed, and the direct call
    // writes it now instead of at the next frame.
    for (std::string& s : shown_) s.clear();
    OnFrame();
}

void ControlsPage::OnFrame() {
    for (int v = 0; v < kVehicles; ++v) {
        std::string text = Column(static_cast<Vehicle>(v));
        if (text == shown_[v]) continue;
        // The text object gets its copy first, because the next step moves the string away.
        if (Text* t = columns[v].Get()) t->text = text;
        shown_[v] = std::move(text);
    }
}

}  // namespace patrol
