#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/AnalyticsSink.h"
#include "platform/Engine.h"
#include "services/TandrelAds.h"
#include "tests/support/EngineFixture.h"

namespace patrol::test {

// A menu scene under test at its real build index and name, the other menu scenes registered
// as empty stand-ins so scene changes can be observed, and the ad facade in the scene.
class MenuFixture : public EngineFixture {
protected:
    static constexpr std::array<const char*, 6> kSceneNames = {
        "Start",          "PoliceMainMenu", "PoliceModeSelection", "PoliceLevelSelection",
        "PoliceGamePlay", "SpinWheel"};

    Scene& LoadMenu(int index, const std::function<void(Scene&)>& build) {
        for (int i = 0; i < static_cast<int>(kSceneNames.size()); ++i)
            if (i != index)
                engine->Scenes().Register(
                    i, kSceneNames[static_cast<std::size_t>(i)],
                    [](Scene& s) { s.CreateObject("TandrelAds").AddComponent<TandrelAds>(); });
        return LoadScene(
            [build](Scene& s) {
                s.CreateObject("TandrelAds").AddComponent<TandrelAds>().userConsent = true;
                build(s);
            },
            index, kSceneNames[static_cast<std::size_t>(index)]);
    }
    // Loads a scene by name the way the game does and runs the frame that applies it.
    void Open(const std::string& name) {
        engine->Scenes().LoadScene(name);
        Frames(1);
    }

    std::string ActiveName() { return engine->Scenes().Active()->Name(); }
    std::vector<std::string> NewEvents() { return engine->Analytics().TakeNew(); }
    std::vector<std::string> NewAdRequests() { return engine->Ads().TakeRequests(); }
    // Ad requests of the given kinds only ("showInterstitial", "showBanner", ...).
    std::vector<std::string> NewShowRequests() {
        std::vector<std::string> out;
        for (auto& r : NewAdRequests())
            if (r.rfind("showInterstitial", 0) == 0 || r.rfind("showBanner", 0) == 0 ||
                r.rfind("hideBanner", 0) == 0)
                out.push_back(r);
        return out;
    }
};

}  // namespace patrol::test
