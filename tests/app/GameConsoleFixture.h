#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/Game.h"
#include "platform/PhysicsModule.h"
#include "scenes/SceneCatalogue.h"
#include "tests/support/EngineFixture.h"

namespace patrol::test {

// A fresh process with the game's scenes and physics, and the automation console with the
// game's commands, as an outside script meets it.
class GameConsoleFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstallPhysics();
        RegisterScenes(engine->Scenes());
        console = std::make_unique<Console>(*engine, out);
        AddGameCommands(*console);
    }
    // The console's whole answer to one line.
    std::string Run(const std::string& line) {
        out.str("");
        console->Execute(line);
        return out.str();
    }
    std::ostringstream out;
    std::unique_ptr<Console> console;
};

}  // namespace patrol::test
