#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace patrol {

// A parameterless callback list whose entries can be removed again by the key they were
// added with.
class CheckpointEvent {
public:
    using Key = const void*;
    void Add(Key key, std::function<void()> handler) {
        handlers_.push_back({key, std::move(handler)});
    }
    void Remove(Key key);
    bool Empty() const { return handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }
    // Runs a snapshot, so a handler may add or remove entries while it runs.
    void Raise() const;

private:
    struct Entry {
        Key key;
        std::function<void()> handler;
    };
    std::vector<Entry> handlers_;
};

// A trigger volume of a checkpoint chain: anything entering it raises `CheckpointActivated`.
class Checkpoint : public Component {
    PATROL_COMPONENT(Checkpoint)

    CheckpointEvent CheckpointActivated;

    void OnTriggerEntered(Collider& other) override;
};

}  // namespace patrol
