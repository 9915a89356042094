/*
 * Reads the mode first, because the key that holds the current level depends on it.
 */
#include "core/MissionIdentity.h"

#include "core/StoredKeys.h"
#include "platform/Settings.h"

namespace patrol {

MissionIdentity MissionIdentity::FromStore() {
    MissionIdentity id;
    id.mode = Settings::GetInt(StoredKey::kMode, 0);
    if (auto keys = id.Keys()) id.level = Settings::GetInt(keys->currentLevelKey, 0);
    return id;
}

}  // namespace patrol
