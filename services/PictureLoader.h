#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace patrol {

class SceneObject;
struct Sprite;

// The picture loading routine of the start and privacy screens: fetches `address`, decodes it
// into a texture and, when `page` has a UI image, enables the image and shows the picture on
// it (a sprite of the whole texture, pivot at the centre, 128 pixels per unit). A failed fetch
// logs "filenotfound" and the error; the page keeps the picture it had. `done` learns the
// sprite, or null on failure. Started by the component that owns the routine.
Routine LoadPictureRoutine(std::string address, Ref<SceneObject> page,
                           std::function<void(std::shared_ptr<const Sprite>)> done = {});

}  // namespace patrol
