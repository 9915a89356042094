/*
 * Connects push messaging to the log, to analytics and to the link opener. OnFirstFrame asks for a
 * dependency check, and only its positive answer subscribes the two handlers; OnDestroyed ends
 * those subscriptions. The callbacks hold a Ref and look the component up at each call, since they
 * may run after it is gone. The handlers write their log lines from the same constants that
 * IsServiceEvent compares with, so the two stay in step.
 */
#include "services/ServicesInitial.h"

#include <cctype>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PushService.h"
#include "platform/Utf8.h"
#include "services/CustomAnalytics.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(ServicesInitial, Component) {}

namespace {

// The lines of the normal events, as the log keeps them.
constexpr std::string_view kReady = "Push messaging is ready";
constexpr std::string_view kToken = "Received Registration Token: ";
constexpr std::string_view kMessageFrom = "Received a new message from: ";
constexpr std::string_view kMessageValue = "Received a new message Data Value: ";
// Only the text is lowered, so the prefix must be given in lower case. The cast is needed because
// std::tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

// The ready and token lines are logged with nothing appended and must match whole; the message
// lines end in variable text and match by prefix.
bool ServicesInitial::IsServiceEvent(std::string_view line) {
    return line == kReady || line == kToken || line.starts_with(kMessageFrom) ||
           line.starts_with(kMessageValue);
}

bool ServicesInitial::IsWebLink(std::string_view value) {
    std::string_view rest;
    if (StartsWithNoCase(value, "https://"))
        rest = value.substr(8);
    else if (StartsWithNoCase(value, "http://"))
        rest = value.substr(7);
    else
        return false;
    // The whole value is tested, not just the host. Bytes above 0x7f pass, so UTF-8 text is
    // accepted.
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c == 0x7f) return false;  // no spaces or control characters
    }
    // The host ends at the first of these marks. If "/a" follows the scheme, hostEnd is 0, the
    // host is empty and the link is refused; with no mark, npos makes substr take the whole rest.
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

void ServicesInitial::OnFirstFrame() {
    Ref<ServicesInitial> self(this);
    Engine::Get().Push().CheckAndFixDependenciesAsync([self](DependencyStatus status) {
        ServicesInitial* me = self.Get();
        if (!me) return;
        PushService& push = Engine::Get().Push();
        if (status == DependencyStatus::Available) {
            // The identifiers are kept because OnDestroyed needs them to unsubscribe.
            me->tokenSubscription_ = push.SubscribeTokenReceived(
                [self](const PushService& sender, const std::string& token) {
                    if (ServicesInitial* s = self.Get()) s->OnTokenReceived(sender, token);
                });
            me->messageSubscription_ = push.SubscribeMessageReceived(
                [self](const PushService& sender, const MessageReceivedEvent& e) {
                    if (ServicesInitial* s = self.Get()) s->OnMessageReceived(sender, e);
                });
            Log::Error(kReady);
        } else {
            Log::Error(std::string("Push messaging cannot be used: dependency status ") +
                       ToString(status));
        }
    });
}

void ServicesInitial::OnDestroyed() {
    PushService& push = Engine::Get().Push();
    // Zero means not subscribed, as when the dependency check failed or has not answered yet.
    if (tokenSubscription_) push.Unsubscribe(tokenSubscription_);
    if (messageSubscription_) push.Unsubscribe(messageSubscription_);
    tokenSubscription_ = messageSubscription_ = 0;
}

// The token itself is not written, only the fixed label.
void ServicesInitial::OnTokenReceived(const PushService&, const std::string&) {
    Log::Error(kToken);
}

void ServicesInitial::OnMessageReceived(const PushService&, const MessageReceivedEvent& e) {
    const PushMessage& m = e.Message;
    Log::Error(std::string(kMessageFrom) + Printable(m.from));
    // The event name gets the "Open_" prefix in CustomAnalytics, so a mere receipt is sent as
    // "Open_Notification_Received".
    CustomAnalytics::logNotificationOpened(m.notificationOpened ? "Notification_Opened"
                                                                : "Notification_Received");
    for (const auto& [key, value] : m.data) {
        Log::Error(std::string(kMessageValue) + Printable(value));
        if (!m.notificationOpened) continue;
        // Sent once for each value and before the link test: an opened notification with two
        // values gives two "Open_Click" events.
        CustomAnalytics::logNotificationOpened("Click");
        if (IsWebLink(value))
            Application::OpenURL(value);
        else
            Log::Error("push message link not opened (only http and https links are): " +
                       Printable(value));
    }
}

}  // namespace patrol
