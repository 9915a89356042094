/*
 * Turns the level strip's page, counted from 0, and its number of scroll positions into the label
 * and arrow states each frame.
 */
#include "menus/LevelPageIndicator.h"

#include <string>

#include "menus/LevelController.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(LevelPageIndicator, Component) {}

void LevelPageIndicator::OnFrame() {
    if (!levels) return;
    const int pages = static_cast<int>(levels->pos.size());
    const int page = levels->counter;
    if (text) text->text = "Page " + std::to_string(page + 1) + " of " + std::to_string(pages);
    if (previous) previous->interactable = page > 0;
    if (next) next->interactable = page + 1 < pages;
}

}  // namespace patrol
