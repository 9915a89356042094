#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace patrol {

// The process-wide instance of a facade component T: the one registered when created, or,
// once it is gone, the first T found in the loaded scenes. When the search itself fails (no
// scene to search) the error is logged and a detached T, on no object, serves instead.
template <class T>
class RegisteredInstance {
public:
    static T* Get() {
        Ref<T>& registered = Registered();
        if (!registered) {
            try {
                registered = Search();
            } catch (const std::exception& e) {
                Log::Error(e.what());
                Detached() = std::make_unique<T>();
                registered = Detached().get();
            }
        }
        return registered.Get();
    }

    // From the component's creation hook: the first one registers; a later one, while the
    // first lives, destroys its own object.
    static void Register(T& created) {
        Ref<T>& registered = Registered();
        if (!registered)
            registered = &created;
        else if (registered.Get() != &created)
            Destroy(created.Owner());
    }

private:
    static T* Search() {
        Engine* engine = Engine::TryGet();
        if (!engine || !engine->Scenes().Active())
            throw std::runtime_error("no scene is loaded to search for " + T::StaticType().Name());
        return engine->Scenes().template FindFirst<T>();
    }
    static Ref<T>& Registered() {
        static ProcessStatic<Ref<T>> instance{nullptr};
        return instance.value;
    }
    static std::unique_ptr<T>& Detached() {
        static std::unique_ptr<T> detached;
        static const bool registered = [] {
            RegisterProcessReset([] { detached.reset(); });
            return true;
        }();
        (void)registered;
        return detached;
    }
};

}  // namespace patrol
