/*
 * Fills the privacy texts of a screen from one encrypted file. OnFirstFrame chooses between
 * loading the file and showing what is already held; a load goes through ReadPrivacyText into
 * `result`, and loadtext_to_ui copies `result` to the screen. `result` and `check` are static, so
 * every instance shares them across scenes.
 */
#include "services/Privacy_PolicyUIText.h"

#include "core/StoredKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "platform/WebRequest.h"
#include "services/AGameUtils.h"
#include "services/GameFiles.h"
#include "services/StringCipher.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Privacy_PolicyUIText, Component) {
    b.Field("filePath", &Privacy_PolicyUIText::filePath);
    b.Op("onloadprivacycontent", &Privacy_PolicyUIText::onloadprivacycontent);
    b.Op("loadtext_to_ui", &Privacy_PolicyUIText::loadtext_to_ui);
    b.Op("PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd);
    b.Op("OnPrivacyClick", &Privacy_PolicyUIText::OnPrivacyClick);
}

std::optional<std::string> Privacy_PolicyUIText::ReadPrivacyText(const std::string& path) {
    std::string error;
    auto bytes = ReadFileBytes(path, &error);
    if (!bytes) {
        Log::Error("filenotfound " + error);
        return std::nullopt;
    }
    // The view points into `bytes`, which must therefore stay alive until the decryption is done.
    const std::string_view cipherText(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto plain = StringCipher::TryDecrypt(cipherText, AGameUtils::Cipher_Passwords());
    if (!plain) {
        // The reason never holds the pass phrase or any plaintext.
        Log::Error("the privacy text " + path + " cannot be decrypted: " + plain.Error());
        return std::nullopt;
    }
    return std::move(plain).Value();
}

void Privacy_PolicyUIText::OnFirstFrame() {
    const bool startScreen = Engine::Get().Scenes().ActiveBuildIndex() == 0;
    if (startScreen) {
        // On the start screen with consent already given nothing is loaded and `check` stays
        // false, so the first panel in a later scene does the loading.
        if (check.value || Settings::GetInt(StoredKey::kConsentAd) != 0) return;
    } else if (check.value) {
        loadtext_to_ui();
        return;
    }
    // Set before the load, so the text counts as requested whatever the outcome.
    check.value = true;
    onloadprivacycontent();
}

void Privacy_PolicyUIText::onloadprivacycontent() {
    filePath = GameFiles::PathOf(GameFiles::kPrivacyText).value_or("");
    // PathOf has already logged why there is no path.
    if (filePath.empty()) return;
    // The file text itself is never kept: a failure leaves the previous text in place.
    if (auto text = ReadPrivacyText(filePath)) {
        result.value = std::move(*text);
        loadtext_to_ui();
    }
}

void Privacy_PolicyUIText::loadtext_to_ui() {
    for (const Ref<Text>& ui : privacyUI)
        if (Text* text = ui.Get()) text->text = result.value;
}

void Privacy_PolicyUIText::PrivacyEnd() {
    Log::Info("PrivacyEnd");
}

}  // namespace patrol
