#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;
class Text;

// One line of the options screen: a setting stepped with < and >, a switch, or a binding
// changed by the next key or button pressed.
struct OptionLine {
    enum class Kind { Stepped, Switch, Key, Pad };
    int id;    // the argument its buttons pass (see OptionsScreen)
    int page;  // OptionsScreen::Page
    Kind kind;
    const char* label;  // what the player reads
};

// The options screen over the main menu or a mission's pause panel: pages of settings, each
// applied the moment it changes (the desktop reads PlayerOptions::Current() every frame) and
// saved to the player's options file at once.
class OptionsScreen : public Component {
    PATROL_COMPONENT(OptionsScreen)

    enum Page { Sound, Display, Keyboard, Controller, Assists, kPages };
    // Line ids: the settings below kFirstKey, then one per KeyAction and per PadAction.
    static constexpr int kFirstKey = 100;
    static constexpr int kFirstPad = 200;

    Ref<SceneObject> panel;               // the whole screen; inactive while closed
    std::vector<Ref<SceneObject>> pages;  // one group per Page
    std::vector<Ref<SceneObject>> tabs;   // the page buttons, lit for the page shown
    std::vector<Ref<Text>> values;        // the value text of each line, by index in Lines()
    Ref<Text> hint;                       // a line under the pages: what a CHANGE waits for
    int page = Sound;                     // the page shown

    static std::span<const OptionLine> Lines();
    // What line `id` shows now ("80 %", "On", the key's name, "press a key...").
    static std::string ValueText(int id);

    void Open();
    void Close();
    void ShowPage(int p);
    void Less(int id);  // a step down, a switch flipped, the previous camera view
    void More(int id);
    void Rebind(int id);  // waits for the next key or button for a Key or Pad line
    void ResetControls();

    void OnFrame() override;
    void OnDisabled() override;

private:
    void Step(int id, int direction);
    std::vector<std::string> shown_;  // value texts last written
};

}  // namespace patrol
