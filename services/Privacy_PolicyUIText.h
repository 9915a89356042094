#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ProcessState.h"
#include "platform/Ref.h"

namespace patrol {

class Text;

// Shows the privacy policy on every text of `privacyUI`. The encrypted file is read and
// decrypted at most once per process (once more when the first try was on the start screen
// before consent); later panels show the cached text. A text that cannot be read or
// decrypted is logged and leaves every text as it was.
class Privacy_PolicyUIText : public Component {
    PATROL_COMPONENT(Privacy_PolicyUIText)

    std::vector<Ref<Text>> privacyUI;  // every text that shows the policy; scene reference
    std::string filePath;              // address of the text file; "" at creation

    static inline ProcessStatic<std::string> result{""};  // the decrypted text of this process
    static inline ProcessStatic<bool> check{false};       // the text has been requested

    void OnFirstFrame() override;

    void onloadprivacycontent();
    void loadtext_to_ui();
    void PrivacyEnd();
    void OnPrivacyClick() {}

    // The decrypted policy of the file at `path`, or nullopt after logging why not.
    static std::optional<std::string> ReadPrivacyText(const std::string& path);
};

}  // namespace patrol
