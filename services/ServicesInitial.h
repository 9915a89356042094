#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace patrol {

class PushService;
struct MessageReceivedEvent;

// Starts the analytics SDK's push messaging on its first frame and reports what messages do:
// receipt and opening of a notification become events, and the links an opened notification
// carries are opened. Handlers stay subscribed until the component is destroyed.
class ServicesInitial : public Component {
    PATROL_COMPONENT(ServicesInitial)

    void OnFirstFrame() override;
    void OnDestroyed() override;

    void OnTokenReceived(const PushService& sender, const std::string& token);
    void OnMessageReceived(const PushService& sender, const MessageReceivedEvent& e);

    // Only http and https links with a host reach the desktop opener: anything else (a local
    // path, another scheme) could start a program there.
    static bool IsWebLink(std::string_view value);

    // Whether a log line is one of the normal events this component reports at error level
    // (ready, a token, a message and its values): the log keeps them, a terminal need not.
    static bool IsServiceEvent(std::string_view line);

private:
    std::uint64_t tokenSubscription_ = 0;
    std::uint64_t messageSubscription_ = 0;
};

}  // namespace patrol
