/*
 * Reads the pass phrase file once and keeps the result, and opens store and mail links through the
 * platform's URL handler.
 */
#include "services/AGameUtils.h"

#include <cctype>
#include <optional>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/WebRequest.h"

namespace patrol {

namespace {
std::string PercentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // The unsigned cast keeps bytes above 127 from turning negative, which isalnum does not
        // accept and which would spoil the table index. A space (0x20) becomes %20, and a two-byte
        // UTF-8 letter becomes two escapes.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace

const std::string& AGameUtils::Cipher_Passwords() {
    static ProcessStatic<std::optional<std::string>> cached{std::nullopt};
    // An empty optional means not read yet, while an empty string is a finished result. A failed
    // read is therefore kept too and not tried again.
    if (!cached.value) {
        const auto file = Application::StreamingAssetsPath() / kPassPhraseFile;
        std::string error;
        std::string phrase;
        if (auto bytes = ReadFileBytes(file, &error)) {
            phrase.assign(bytes->begin(), bytes->end());
            // The two-character ending is tested first; otherwise a "\r" would stay behind in the
            // phrase.
            if (phrase.ends_with("\r\n"))
                phrase.resize(phrase.size() - 2);
            else if (phrase.ends_with('\n'))
                phrase.pop_back();
        } else {
            Log::Error("the pass phrase of the shipped texts cannot be read: " + error);
        }
        cached.value = std::move(phrase);
    }
    return *cached.value;
}

void AGameUtils::rateUsLink() {
    Application::OpenURL("market://details?id=" + PACKAGE_NAME);
}

void AGameUtils::moreAppsLink() {
    Application::OpenURL("market://search?q=pub:" + MORE_APPS_DN);
}

void AGameUtils::SendFeedbackMail() {
    const std::string subject = PRODUCT_NAME + " " + PACKAGE_NAME + " " + EMAIL_VERSION;
    Application::OpenURL("mailto:" + EMAIL_ID + "?subject=" + PercentEncoded(subject));
}

}  // namespace patrol
