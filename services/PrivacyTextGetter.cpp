/*
 * Loads the privacy text and the splash picture on request. The halves are independent: a text
 * that cannot be read does not stop the picture. The text goes to this class's own process-wide
 * string, not to the one Privacy_PolicyUIText shows.
 */
#include "services/PrivacyTextGetter.h"

#include "platform/Texture.h"
#include "services/GameFiles.h"
#include "services/PictureLoader.h"
#include "services/Privacy_PolicyUIText.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(PrivacyTextGetter, Component) {
    b.Field("filePath", &PrivacyTextGetter::filePath);
    b.Field("imagePath", &PrivacyTextGetter::imagePath);
    b.Op("onloadprivacycontent", &PrivacyTextGetter::onloadprivacycontent);
}

void PrivacyTextGetter::onloadprivacycontent() {
    filePath = GameFiles::PathOf(GameFiles::kPrivacyText).value_or("");
    imagePath = GameFiles::PathOf(GameFiles::kSplash).value_or("");
    if (!filePath.empty())
        if (auto text = Privacy_PolicyUIText::ReadPrivacyText(filePath))
            privacy_Content.value = std::move(*text);
    if (imagePath.empty()) return;
    // Added after the empty check, since the prefix alone would pass as an address.
    imagePath = "file:///" + imagePath;
    StartRoutine(LoadPictureRoutine(imagePath, G_loadingsplash,
                                    [this](std::shared_ptr<const Sprite> sprite) {
                                        // A failed load keeps the sprite from an earlier call.
                                        if (sprite) tempaddsprite = std::move(sprite);
                                    }));
}

}  // namespace patrol
