/*
 * Blinks the text through two ops that schedule each other by name one second apart, while a
 * separate 10 s timer switches the owner off.
 */
#include "gameplay/IndicationText.h"

#include "platform/SceneObject.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(IndicationText, Component) {
    b.Op("RedIt", &IndicationText::RedIt)
        .Op("WhiteIt", &IndicationText::WhiteIt)
        .Op("FalseThis", &IndicationText::FalseThis)
        .Invokes("FalseThis")
        .Invokes("WhiteIt")
        .Invokes("RedIt");
}

void IndicationText::OnFirstFrame() {
    text = Owner().GetComponent<Text>();
    Invoke("FalseThis", 10.f);
    RedIt();
}

void IndicationText::OnEnabled() {
    // The first enable is followed by the first frame, which sets the timer itself.
    if (!text || IsInvoking("FalseThis")) return;
    Invoke("FalseThis", 10.f);
}

void IndicationText::RedIt() {
    if (text) text->color = Color::Red();
    Invoke("WhiteIt", 1.f);
}

void IndicationText::WhiteIt() {
    if (text) text->color = Color::White();
    Invoke("RedIt", 1.f);
}

void IndicationText::FalseThis() {
    Owner().SetActive(false);
}

}  // namespace patrol
