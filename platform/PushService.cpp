#include "platform/PushService.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/Log.h"
#include "platform/WebRequest.h"

namespace patrol {

namespace fs = std::filesystem;

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

namespace {
std::string NewToken() {
    std::random_device device;
    std::string token;
    const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token += hex[device() % 16];
    return token;
}
}  // namespace

PushService::PushService(fs::path inboxDir) : inboxDir_(std::move(inboxDir)), token_(NewToken()) {}

void PushService::CheckAndFixDependenciesAsync(Continuation continuation) {
    DependencyStatus status = DependencyStatus::Available;
    if (!inboxDir_.empty()) {
        std::error_code ec;
        fs::create_directories(inboxDir_, ec);
        if (!fs::is_directory(inboxDir_, ec)) {
            Log::Error("push: the inbox " + inboxDir_.string() + " cannot be used" +
                       (ec ? ": " + ec.message() : std::string()));
            status = DependencyStatus::UnavailableMissing;
        }
    }
    continuations_.emplace_back(std::move(continuation), status);
}

PushService::SubscriptionId PushService::SubscribeTokenReceived(TokenHandler handler) {
    const SubscriptionId id = nextId_++;
    tokenHandlers_.emplace_back(id, std::move(handler));
    tokensDue_.push_back(id);
    return id;
}

PushService::SubscriptionId PushService::SubscribeMessageReceived(MessageHandler handler) {
    const SubscriptionId id = nextId_++;
    messageHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void PushService::Unsubscribe(SubscriptionId id) {
    const auto matches = [id](const auto& entry) { return entry.first == id; };
    std::erase_if(tokenHandlers_, matches);
    std::erase_if(messageHandlers_, matches);
    std::erase(tokensDue_, id);
}

PushService::Parsed PushService::Parse(std::string_view json) {
    using Json = nlohmann::ordered_json;
    Parsed out;
    Json doc;
    try {
        doc = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        out.error = std::string("not JSON: ") + e.what();
        return out;
    }
    if (!doc.is_object()) {
        out.error = "a message is a JSON object";
        return out;
    }
    PushMessage message;
    for (const auto& [key, value] : doc.items()) {
        if (key == "sender") {
            if (!value.is_string()) {
                out.error = "\"sender\" must be a text";
                return out;
            }
            message.from = value.get<std::string>();
        } else if (key == "opened") {
            if (!value.is_boolean()) {
                out.error = "\"opened\" must be true or false";
                return out;
            }
            message.notificationOpened = value.get<bool>();
        } else if (key == "data") {
            if (!value.is_object()) {
                out.error = "\"data\" must be an object of texts";
                return out;
            }
            for (const auto& [dataKey, dataValue] : value.items()) {
                if (!dataValue.is_string()) {
                    out.error = "\"data\" entry \"" + dataKey + "\" must be a text";
                    return out;
                }
                message.data.emplace_back(dataKey, dataValue.get<std::string>());
            }
        } else {
            out.error = "unknown field \"" + key + "\" (sender, opened and data are known)";
            return out;
        }
    }
    out.message = std::move(message);
    return out;
}

bool PushService::Deliver(const PushMessage& message) {
    if (messageHandlers_.empty()) return false;
    // A handler may unsubscribe while we call; call the ones subscribed now.
    const auto handlers = messageHandlers_;
    const MessageReceivedEvent event{message};
    for (const auto& [id, handler] : handlers) handler(*this, event);
    return true;
}

void PushService::Advance() {
    auto continuations = std::move(continuations_);
    continuations_.clear();
    for (auto& [continuation, status] : continuations) continuation(status);

    auto due = std::move(tokensDue_);
    tokensDue_.clear();
    for (SubscriptionId id : due) {
        auto it = std::find_if(tokenHandlers_.begin(), tokenHandlers_.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == tokenHandlers_.end()) continue;
        const TokenHandler handler = it->second;
        handler(*this, token_);
    }

    if (--framesToPoll_ > 0) return;
    framesToPoll_ = kPollFrames;
    PollInbox();
}

void PushService::Reject(const fs::path& file, const std::string& reason) {
    const fs::path rejected = inboxDir_ / kRejectedFolder;
    std::error_code ec;
    fs::create_directories(rejected, ec);
    fs::path target = rejected / file.filename();
    for (int n = 1; fs::exists(target, ec); ++n)
        target =
            rejected / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
    fs::rename(file, target, ec);
    if (ec) {
        Log::Error("push: rejected message " + file.filename().string() + ": " + reason +
                   " (could not move it aside: " + ec.message() + ")");
        undeletable_.insert(file.filename().string());
        return;
    }
    Log::Error("push: rejected message " + file.filename().string() + ": " + reason + "; kept as " +
               target.string());
}

std::size_t PushService::PollInbox() {
    if (inboxDir_.empty() || messageHandlers_.empty()) return 0;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(inboxDir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->path().extension() != ".json") continue;
        if (undeletable_.count(it->path().filename().string())) continue;
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());

    std::size_t delivered = 0;
    for (const fs::path& file : files) {
        std::string readError;
        auto bytes = ReadFileBytes(file, &readError);
        if (!bytes) {
            Reject(file, "cannot read " + readError);
            continue;
        }
        Parsed parsed =
            Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (!parsed.message) {
            Reject(file, parsed.error);
            continue;
        }
        if (!HasMessageHandlers()) break;  // a handler unsubscribed; the rest waits
        std::error_code removeError;
        fs::remove(file, removeError);
        if (removeError) {
            Log::Error("push: delivered " + file.filename().string() +
                       " but cannot remove it: " + removeError.message());
            undeletable_.insert(file.filename().string());
        }
        Deliver(*parsed.message);
        ++delivered;
    }
    return delivered;
}

}  // namespace patrol
