/*
 * Builds the UI objects of a scene from code. The object makers all go through WithRect, which
 * creates the object, places it and sizes it, and then add the components of their kind. They
 * return a reference to the new object, so a scene builder can nest further objects under it or
 * change its components afterwards. Bind is the last step, linking a finished button to a
 * component's operation.
 */
#include "scenes/UiBuilder.h"

namespace patrol::ui {

namespace {
// A null `parent` makes a top-level object, which only Canvas asks for.
SceneObject& WithRect(Scene& scene, SceneObject* parent, std::string name, Vector2 position,
                      Vector2 size) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition({position.x, position.y, 0.f});
    o.AddComponent<UiRect>().size = size;
    return o;
}
}  // namespace

SceneObject& Canvas(Scene& scene, std::string name, int sortingOrder) {
    // Inside patrol::ui the plain name Canvas means this function, so the component type needs its
    // namespace.
    SceneObject& o = WithRect(scene, nullptr, std::move(name), {},
                              {patrol::Canvas::kReferenceWidth, patrol::Canvas::kReferenceHeight});
    o.AddComponent<patrol::Canvas>().sortingOrder = sortingOrder;
    return o;
}

SceneObject& Panel(Scene& scene, SceneObject& parent, std::string name, Vector2 position,
                   Vector2 size, Color color) {
    SceneObject& o = WithRect(scene, &parent, std::move(name), position, size);
    o.AddComponent<Image>().color = color;
    return o;
}

SceneObject& Group(Scene& scene, SceneObject& parent, std::string name, Vector2 position,
                   Vector2 size) {
    return WithRect(scene, &parent, std::move(name), position, size);
}

SceneObject& Label(Scene& scene, SceneObject& parent, std::string name, std::string text,
                   Vector2 position, Vector2 size, int fontSize) {
    SceneObject& o = WithRect(scene, &parent, std::move(name), position, size);
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    // Text takes no hits, so a caption does not catch the clicks meant for its button.
    t.raycastTarget = false;
    return o;
}

SceneObject& Picture(Scene& scene, SceneObject& parent, std::string name, std::string sprite,
                     Vector2 position, Vector2 size, Color color) {
    SceneObject& o = WithRect(scene, &parent, std::move(name), position, size);
    auto& img = o.AddComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = color;
    // Off by default for pictures; a caller whose picture must take clicks, like the consent page,
    // turns it on afterwards.
    img.raycastTarget = false;
    return o;
}

SceneObject& ButtonObject(Scene& scene, SceneObject& parent, std::string name, std::string caption,
                          Vector2 position, Vector2 size, Color color) {
    SceneObject& o = WithRect(scene, &parent, std::move(name), position, size);
    o.AddComponent<Image>().color = color;
    o.AddComponent<Button>();
    // An empty caption creates no "Text" child, as with the clear tick box buttons.
    if (!caption.empty()) Label(scene, o, "Text", std::move(caption), {}, size, 26);
    return o;
}

bool Bind(SceneObject& button, Component& component, std::string operation,
          std::optional<int> argument) {
    // `button` must already carry a Button component, as objects from ButtonObject do.
    return button.GetComponent<Button>()->Bind(component, std::move(operation), argument);
}

}  // namespace patrol::ui
