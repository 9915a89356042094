/*
 * Tells the player on the selection screens what is won, what is locked and how to open it. The
 * functions turn a mode or level into a sentence, and an empty one means there is nothing to
 * explain. ModeLockBadge asks once, on its first frame, while LevelScreenFeedback keeps one
 * message for the pressed level and one for the mode and chooses between them every frame.
 */
#include "menus/SelectionFeedback.h"

#include "core/LevelProgress.h"
#include "core/StoredKeys.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ModeLockBadge, Component) {
    b.Field("mode", &ModeLockBadge::mode);
}
PATROL_DEFINE_COMPONENT(LevelScreenFeedback, Component) {}

namespace SelectionFeedback {

int Lock(int mode) {
    const auto keys = LevelProgress::KeysFor(mode);
    return keys ? Settings::GetInt(keys->lockKey, 0) : 0;
}

bool ModeOpen(int mode) {
    if (!LevelProgress::KeysFor(mode)) return false;
    return Lock(mode) > 0 || LevelProgress::ModeMayOpen(mode);
}

std::string WhatOpensMode(int mode) {
    // A mode without stored keys also gives an empty text, so callers can't take empty as proof
    // that it is open.
    if (ModeOpen(mode) || !LevelProgress::KeysFor(mode)) return {};
    return "Win level " + std::to_string(LevelProgress::kLevelThatOpensNextMode) + " of mode " +
           std::to_string(mode - 1) + " to open mode " + std::to_string(mode);
}

std::string WhatOpensLevel(int mode, int level) {
    if (!ModeOpen(mode)) return WhatOpensMode(mode);
    // With a lock of 3, levels 1 to 3 give an empty text and level 4 gives "Win level 3 to open
    // level 4".
    if (level <= Lock(mode)) return {};
    return "Win level " + std::to_string(level - 1) + " to open level " + std::to_string(level);
}

}  // namespace SelectionFeedback

void ModeLockBadge::OnFirstFrame() {
    const std::string why = SelectionFeedback::WhatOpensMode(mode);
    if (reason) reason->text = why;
    Owner().SetActive(!why.empty());
}

void LevelScreenFeedback::Pressed(int level) {
    const int mode = Settings::GetInt(StoredKey::kMode, 0);
    pressedMessage_ = SelectionFeedback::WhatOpensLevel(mode, level);
    // Pressing an open level sets the time to 0, which takes down the message of an earlier locked
    // press at once.
    messageLeft_ = pressedMessage_.empty() ? 0.f : kMessageSeconds;
}

void LevelScreenFeedback::ShowProgress() {
    const int mode = Settings::GetInt(StoredKey::kMode, 0);
    if (title)
        title->text = LevelProgress::KeysFor(mode)
                          ? "MODE " + std::to_string(mode) + "  -  SELECT LEVEL"
                          : std::string("SELECT LEVEL");
    // Levels below the lock have been won (the lock rises past each won level).
    const int lock = SelectionFeedback::Lock(mode);
    // With a lock of 4 the marks at indices 0 to 2 (levels 1 to 3) are shown; a lock of 0 or 1
    // shows none.
    for (std::size_t i = 0; i < wonMarks.size(); ++i)
        if (wonMarks[i]) wonMarks[i]->SetActive(static_cast<int>(i) + 1 < lock);
    modeMessage_ = SelectionFeedback::WhatOpensMode(mode);
}

void LevelScreenFeedback::OnFrame() {
    // The store changes only by a write, so what it says is read again only after one.
    if (const std::uint64_t revision = Settings::Revision();
        !shown_ || revision != shownRevision_) {
        // The flag forces the first read even when the store's revision equals the initial 0 of
        // shownRevision_.
        shown_ = true;
        shownRevision_ = revision;
        ShowProgress();
    }
    if (messageLeft_ > 0.f) messageLeft_ -= Time::deltaTime();
    if (!message) return;
    // When the pressed message runs out, the mode's message returns; for an open mode that is
    // empty, so the line clears.
    const std::string& want = messageLeft_ > 0.f ? pressedMessage_ : modeMessage_;
    if (message->text != want) message->text = want;
}

}  // namespace patrol
