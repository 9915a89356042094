#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/ProcessState.h"
#include "platform/Ref.h"

namespace patrol {

class SceneObject;
struct Sprite;

// Loads the decrypted privacy text for other readers and the splash picture onto
// `G_loadingsplash` (a loading screen), when onloadprivacycontent() is called.
class PrivacyTextGetter : public Component {
    PATROL_COMPONENT(PrivacyTextGetter)

    static inline ProcessStatic<std::string> privacy_Content{""};  // the decrypted text

    std::string filePath;                         // address of the text file; "" at creation
    std::string imagePath;                        // address of the splash picture
    Ref<SceneObject> G_loadingsplash;             // the image that gets the splash; scene reference
    std::shared_ptr<const Sprite> tempaddsprite;  // the sprite made from the splash

    void onloadprivacycontent();
};

}  // namespace patrol
