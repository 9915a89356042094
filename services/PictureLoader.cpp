/*
 * Fetches a picture, decodes it, makes a sprite, places it on the page and reports to the caller,
 * in one pass without a wait in between. A failure at any step is kept in `error`, and the sprite
 * is made only while that is empty. The callback runs in both cases.
 */
#include "services/PictureLoader.h"

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/WebRequest.h"

namespace patrol {

// The arguments are taken by value because the routine's frame may outlive the caller's variables.
Routine LoadPictureRoutine(std::string address, Ref<SceneObject> page,
                           std::function<void(std::shared_ptr<const Sprite>)> done) {
    auto texture = std::make_shared<Texture>(512, 512, Texture::Format::DXT1, false);
    const WebRequest request = WebRequest::Get(address);
    std::shared_ptr<const Sprite> sprite;
    std::string error = request.error;
    if (request.Succeeded() && !texture->LoadImage(request.data, &error))
        error = address + ": " + error;
    // What is shown is decoded now, so a broken picture is reported here; headless shows
    // nothing and decodes nothing.
    if (error.empty() && !Engine::Get().App().Headless() && texture->Pixels().empty())
        error = address + ": " + texture->DecodeError();
    if (!error.empty()) {
        Log::Info("filenotfound " + error);
    } else {
        sprite = Sprite::Create(
            texture,
            {0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
            {0.5f, 0.5f}, 128.f);
        if (SceneObject* target = page.Get())
            if (Image* image = target->GetComponent<Image>()) {
                image->SetEnabled(true);
                image->picture = sprite;
            }
    }
    if (done) done(sprite);
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

}  // namespace patrol
