#pragma once

namespace patrol {

class Scene;
class SceneObject;
class OptionsScreen;

// The screens that any menu or a mission's pause can open over itself, each on a canvas of its
// own above the scene's others, closed until opened.

// The options screen: its panel is "OptionsPanel", closed by "OptionsClose".
OptionsScreen& AddOptionsScreen(Scene& scene);
// The controls of every vehicle: "ControlsPanel", closed by "ControlsClose". `intro` is a line
// above the columns (may be empty).
SceneObject& AddControlsPage(Scene& scene, const char* intro);
// The three columns of the controls (car and truck, helicopter, animals) inside `box`, a panel
// the size of the options screen's.
void AddControlColumns(Scene& scene, SceneObject& box);
// Where a page's close button and title sit in such a box.
inline constexpr float kOverlayBoxWidth = 1200.f;
inline constexpr float kOverlayBoxHeight = 680.f;

}  // namespace patrol
