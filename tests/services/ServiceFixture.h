/*
 * Gives the service tests a restartable engine plus helpers for files and log lines. Launch
 * replaces the engine that the base fixture holds, and the log helpers read from whichever engine
 * is current. Two of them take the new lines away as they read, so the order of calls in a test
 * matters.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "tests/support/EngineFixture.h"

namespace patrol::test {

// An engine with a chosen assets folder and data directory, restartable as a new process that
// keeps its stored settings (a relaunch).
class ServiceFixture : public EngineFixture {
protected:
    void Launch(const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir = {}) {
        // The old engine must be gone before the process state is reset, and the new one is built
        // on the clean state.
        engine.reset();
        ResetProcess();
        EngineOptions o;
        o.assetsDir = assetsDir;
        o.dataDir = dataDir;
        o.persistLog = false;
        engine = std::make_unique<Engine>(o);
    }

    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (auto& l : engine->Log().TakeNew()) out.push_back(l.text);
        return out;
    }
    // Takes the lines of the other levels too and drops them.
    std::vector<std::string> ErrorTexts() {
        std::vector<std::string> out;
        for (auto& l : engine->Log().TakeNew())
            if (l.level == Log::Level::Error) out.push_back(l.text);
        return out;
    }
    // Searches without taking, so it can be repeated.
    bool LogHas(const std::string& part) const {
        for (const auto& l : engine->Log().Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    // Binary mode keeps line breaks and cipher text byte for byte.
    static void WriteFile(const std::filesystem::path& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

inline const std::filesystem::path kShippedAssets = PATROL_SHIPPED_ASSETS_DIR;

}  // namespace patrol::test
