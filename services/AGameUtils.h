#pragma once

#include <string>
#include <string_view>

#include "platform/Application.h"

namespace patrol {

// Constants of this build and a few platform links. The game itself calls none of the links.
class AGameUtils {
public:
    AGameUtils() = delete;

    static constexpr const char* kPassPhraseFile = "pass-phrase.conf";  // in the assets folder

    static inline const std::string PRODUCT_NAME = "";
    static inline const std::string PACKAGE_NAME = Application::kIdentifier;
    static inline const std::string EMAIL_VERSION = "1.0";
    static inline const std::string EMAIL_ID = "";
    static inline const std::string MORE_APPS_DN = "";

    // The pass phrase of the shipped encrypted texts: the content of kPassPhraseFile beside the
    // assets, without one trailing line break. Read once per process; "" (and an error line
    // that never shows the phrase) when the file cannot be read. Never log the value.
    static const std::string& Cipher_Passwords();

    static void rateUsLink();
    static void moreAppsLink();
    // The desktop's mail composer through a mailto: link.
    static void SendFeedbackMail();
    static void initAnalytics() {}
    static void LogAnalyticEvent(std::string_view) {}
};

}  // namespace patrol
