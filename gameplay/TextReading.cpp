#include "gameplay/TextReading.h"

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"

namespace patrol {

namespace {
using Texts = std::array<std::string, 10>;

const std::array<Texts, 5>& AllTexts() {
    static const std::array<Texts, 5> texts = {{
        {"Drive Your Favourite Car and Park It into the Trailer",
         "Drive another Police Car and Park Carefully into the Transport Truck",
         "Deliver Cars with Your Transportation Truck at the Helipad",
         "Unload and Park first Fast car into the Helicopter",
         "Offload Second car and Drive into the Helicopter",
         "Fly helicopter to other city and land safely at the helipad",
         "Park Sports car into the delivery trailer",
         "Park second sports car into the transportation truck",
         "Drive Truck to the Garage and Park carefully", "Unload cars into the garage."},
        {"Drive Your Favourite Limo and Park It into the Trailer",
         "Drive another Police Limo Car and Park Carefully into the Transport Truck",
         "Deliver Limo with Your Transportation Truck at the Helipad",
         "Unload and Park first Fast Limo car into the Helicopter",
         "Offload Second Limo car and Drive into the Helicopter",
         "Fly helicopter to other city and land safely at the helipad",
         "Park Sports Limo car into the delivery trailer",
         "Park second Limo car into the transportation truck",
         "Drive Truck to the Garage and Park carefully", "Unload Limo cars into the garage."},
        {"Drive Your Favourite Limo and Park It into the Big Trailer",
         "Drive another Police Limo and Park Carefully into the Big Transport Truck",
         "Deliver Police Limo with Your Transportation Big Truck at the Helipad",
         "Unload and Park first Fast car into the Helicopter",
         "Offload Second Limo and Drive into the Helicopter",
         "Fly helicopter to other city and land safely at the helipad",
         "Park Sports Limo into the Big delivery trailer",
         "Park second sports Limo car into the Big transportation truck",
         "Drive Big Truck to the Garage and Park carefully", "Unload Limo into the garage."},
        {"Drive Your Favourite Car through stunts and Park It into the Trailer",
         "Drive another Police Car and Park Carefully into the Transport Truck ",
         "Deliver Cars with Your Transportation Truck at the Helipad through stunts",
         "Unload and Park first Fast car into the Helicopter",
         "Offload Second car and Drive into the Helicopter",
         "Fly helicopter to other city and land safely at the helipad",
         "Park Sports car into the delivery trailer",
         "Park second sports car into the transportation truck",
         "Drive Truck to the Garage and Park carefully", "Unload cars into the garage."},
        {"Take Your Pet Dog into the Trailer", "Take Horse into the Transport Truck Carefully",
         "Deliver police animals with Your Transportation Truck at the Helipad",
         "Unload Horse and take it into the Helicopter", "Now take Dog into the Helicopter",
         "Fly helicopter to other city and land safely at the helipad",
         "Now Take Your Pet Dog into the Trailer", "Load Horse into the Transport Truck Carefully",
         "Drive Truck to the Garage and Park carefully", "Unload police animals into the garage."},
    }};
    return texts;
}

AudioSource* TypingSound() {
    Scene* scene = Engine::Get().Scenes().Active();
    SceneObject* o = scene ? scene->Find("TypingSound") : nullptr;
    return o ? o->GetComponent<AudioSource>() : nullptr;
}
}  // namespace

PATROL_DEFINE_COMPONENT(TextReading, Component) {}

TextReading::TextReading()
    : text1(AllTexts()[0]),
      text2(AllTexts()[1]),
      text3(AllTexts()[2]),
      text4(AllTexts()[3]),
      text5(AllTexts()[4]) {}

std::string TextReading::Briefing(int mode, int level) {
    if (mode < 1 || mode > 5 || level < 1 || level > 10) return {};
    return AllTexts()[static_cast<std::size_t>(mode - 1)][static_cast<std::size_t>(level - 1)];
}

void TextReading::OnFirstFrame() {
    const Texts* texts = nullptr;
    const char* key = nullptr;
    switch (Settings::GetInt("Mode", 0)) {
        case 1:
            texts = &text1;
            key = "CurrentLevel";
            break;
        case 2:
            texts = &text2;
            key = "CurrentLevel2";
            break;
        case 3:
            texts = &text3;
            key = "CurrentLevel3";
            break;
        case 4:
            texts = &text4;
            key = "CurrentLevel4";
            break;
        case 5:
            texts = &text5;
            key = "CurrentLevel5";
            break;
        default:
            if (thisText) thisText->text.clear();
            return;
    }
    const int index = Settings::GetInt(key, 0) - 1;
    n = index;
    // A level outside 1 to 10 types nothing and leaves the label as the scene made it.
    if (index < 0 || index >= static_cast<int>(texts->size())) return;
    StartRoutine(ReadIt((*texts)[static_cast<std::size_t>(index)]));
    if (thisText) thisText->text.clear();
}

Routine TextReading::ReadIt(std::string t) {
    // Each character is due at a fixed time from the start, so whole-frame waits never add
    // up: a sentence of L characters is complete 0.5 + 0.07 L seconds after the first frame.
    const double start = Time::time();
    co_await Wait(0.5f);
    if (AudioSource* sound = TypingSound()) sound->Play();
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double due = start + 0.5 + 0.07 * static_cast<double>(i + 1);
        co_await Wait(static_cast<float>(due - Time::time()));
        if (thisText) thisText->text += t[i];
    }
    if (AudioSource* sound = TypingSound()) sound->Stop();
}

}  // namespace patrol
