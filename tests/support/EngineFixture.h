#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/Scene.h"

namespace patrol::test {

// A fresh process per test: every registered static reset, a new engine with settings in
// memory (or in a temporary directory), and a scene built by the test itself.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override { StartEngine(); }
    void TearDown() override {
        engine.reset();
        ResetProcess();
    }

    void StartEngine(const std::filesystem::path& dataDir = {}) {
        engine.reset();
        ResetProcess();
        EngineOptions o;
        o.dataDir = dataDir;
        o.persistLog = !dataDir.empty();
        engine = std::make_unique<Engine>(o);
    }

    // Registers `build` as build index `index` and loads it; the scene has had its first frame.
    Scene& LoadScene(std::function<void(Scene&)> build, int index = 0,
                     std::string name = "TestScene") {
        engine->Scenes().Register(index, std::move(name), std::move(build));
        engine->Scenes().LoadScene(index);
        engine->Frame(kFrame);
        return *engine->Scenes().Active();
    }
    void Frames(int n) { engine->RunFrames(n, kFrame); }
    // Frames totalling at least `seconds`.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.999)); }
    Scene& ActiveScene() { return *engine->Scenes().Active(); }
    bool Logged(const std::string& text) const { return engine->Log().Contains(text); }

    std::unique_ptr<Engine> engine;
};

// A temporary directory removed at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace patrol::test
