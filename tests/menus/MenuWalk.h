/*
 * Drives scenes by object name, going through the UI system as a real press does. Open and Press
 * each run one frame afterwards, so a requested scene change has been applied by the time the test
 * looks.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "scenes/SceneCatalogue.h"
#include "tests/support/EngineFixture.h"

namespace patrol::test {

// Walks the real menu scenes the way a player (or the console's `press` then `frames`) does.
class MenuWalk : public EngineFixture {
protected:
    void Open(SceneId id) {
        engine->Scenes().LoadScene(static_cast<int>(id));
        Frames(1);
    }
    // The console's `press NAME`, then one frame.
    void Press(const std::string& name) {
        Scene& scene = ActiveScene();
        // Finds active objects only, so a button on a closed panel fails here. The assertion ends
        // Press but not the calling test, whose later steps still run.
        SceneObject* o = scene.Find(name);
        ASSERT_NE(o, nullptr) << "no active " << name << " in " << scene.Name();
        ASSERT_NE(UiSystem::Receiver(o), nullptr) << name << " takes no presses";
        scene.BeginTraversal();
        engine->Ui().Press(*o);
        scene.EndTraversal();
        Frames(1);
    }
    std::string SceneName() { return ActiveScene().Name(); }
    std::string TextOf(const std::string& name) {
        SceneObject* o = ActiveScene().FindIncludingInactive(name);
        Text* t = o ? o->GetComponentInChildren<Text>(true) : nullptr;
        // The marker makes a failed comparison name the object that was absent.
        return t ? t->text : "<missing " + name + ">";
    }
    // A name that doesn't exist gives false, just like a hidden object.
    bool Active(const std::string& name) {
        SceneObject* o = ActiveScene().FindIncludingInactive(name);
        return o && o->ActiveInHierarchy();
    }
};

}  // namespace patrol::test
