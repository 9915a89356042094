#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/AnalyticsSink.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsModule.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "rewards/Coins_manager.h"
#include "rewards/FortuneWheelManager.h"
#include "rewards/TryManager.h"
#include "scenes/SceneCatalogue.h"
#include "tests/support/EngineFixture.h"

namespace patrol::test {

// The real reward scene with a chosen mini-game, the stored balances set beforehand, and
// helpers to read what the player and the outside see (texts, store, log, ads, events).
struct Balances {
    int coins = 0, diamonds = 0, gems = 0;
    bool operator==(const Balances&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Balances& b) {
    return o << "{coins " << b.coins << ", diamonds " << b.diamonds << ", gems " << b.gems << "}";
}

class RewardSceneFixture : public EngineFixture {
protected:
    using Balances = test::Balances;

    void SetUp() override {
        InstallPhysics();  // the wheels are Box2D bodies
        EngineFixture::SetUp();
    }

    // A returning player (first_time 1) with these balances, in mini-game `game`.
    void Visit(int game, Balances stored, std::uint64_t seed = 7) {
        Settings::SetInt("first_time", 1);
        Settings::SetInt("Coins", stored.coins);
        Settings::SetInt("Diamonds", stored.diamonds);
        Settings::SetInt("Gems", stored.gems);
        Open(game, seed);
    }
    // Loads the scene as it is stored now.
    void Open(int game, std::uint64_t seed = 7) {
        OpenKeepingNews(game, seed);
        engine->Log().TakeNew();
        engine->Ads().TakeRequests();
        engine->Analytics().TakeNew();
    }
    // The same, leaving what the opening logged, requested and sent to be read.
    void OpenKeepingNews(int game, std::uint64_t seed = 7) {
        Coins_manager::MiniGamesIndex.value = game;
        engine->Random().Seed(seed);
        if (!registered_) RegisterScenes(engine->Scenes());
        registered_ = true;
        engine->Scenes().LoadScene("SpinWheel");
        Frames(2);
    }
    // A new process on the same data directory (the store survives).
    void Relaunch(const std::filesystem::path& dataDir) {
        registered_ = false;
        StartEngine(dataDir);
    }

    Coins_manager& Wallet() { return *Coins_manager::instance.value; }
    FortuneWheelManager& Display() {
        return *engine->Scenes().FindFirst<FortuneWheelManager>(true);
    }
    TryManager& Tries() { return *engine->Scenes().FindFirst<TryManager>(true); }
    SceneObject& Object(const std::string& path) {
        SceneObject* o = engine->Scenes().Active()->FindIncludingInactive(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool Shown(const std::string& path) { return Object(path).ActiveInHierarchy(); }
    std::string TextOf(const std::string& path) { return Object(path).GetComponent<Text>()->text; }
    void Press(const std::string& path) {
        engine->Ui().Press(Object(path));
        Frames(1);
    }
    Balances Stored() {
        return {Settings::GetInt("Coins"), Settings::GetInt("Diamonds"), Settings::GetInt("Gems")};
    }
    Balances Held() { return {Wallet().coins, Wallet().diamonds, Wallet().Gems}; }

    std::vector<std::string> NewLog() {
        std::vector<std::string> out;
        for (auto& l : engine->Log().TakeNew())
            out.push_back((l.level == Log::Level::Error ? "E " : "") + l.text);
        return out;
    }
    std::vector<std::string> NewAds() { return engine->Ads().TakeRequests(); }
    std::vector<std::string> NewEvents() { return engine->Analytics().TakeNew(); }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }

private:
    bool registered_ = false;
};

}  // namespace patrol::test
