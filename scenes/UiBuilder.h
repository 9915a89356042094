#pragma once

#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace patrol::ui {

// Small helpers for the scene builders: every UI object gets a UiRect; positions are pixels
// from the parent's centre on the 1280x720 reference screen.
SceneObject& Canvas(Scene& scene, std::string name, int sortingOrder = 0);
SceneObject& Panel(Scene& scene, SceneObject& parent, std::string name, Vector2 position,
                   Vector2 size, Color color = Color{0.f, 0.f, 0.f, 0.6f});
// An empty rectangle that groups children and takes no hits.
SceneObject& Group(Scene& scene, SceneObject& parent, std::string name, Vector2 position = {},
                   Vector2 size = {1280.f, 720.f});
SceneObject& Label(Scene& scene, SceneObject& parent, std::string name, std::string text,
                   Vector2 position, Vector2 size = {400.f, 60.f}, int fontSize = 28);
SceneObject& Picture(Scene& scene, SceneObject& parent, std::string name, std::string sprite,
                     Vector2 position, Vector2 size, Color color = Color::White());
// A button with a caption child "Text".
SceneObject& ButtonObject(Scene& scene, SceneObject& parent, std::string name, std::string caption,
                          Vector2 position, Vector2 size = {220.f, 80.f},
                          Color color = Color{0.13f, 0.35f, 0.75f, 1.f});
// Binds a click of `button` to `operation` of `component`, passing `argument` to an operation
// that takes an int. See Button::Bind: a binding that could never resolve is refused and logged.
bool Bind(SceneObject& button, Component& component, std::string operation,
          std::optional<int> argument = std::nullopt);

}  // namespace patrol::ui
