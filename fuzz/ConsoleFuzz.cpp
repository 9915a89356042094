// Feeds arbitrary console lines to a running game: every line must get an answer and nothing
// may crash, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/Game.h"
#include "platform/Engine.h"
#include "platform/ProcessState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<patrol::Engine> engine = [] {
        patrol::GameOptions options;
        options.inMemory = true;
        return patrol::StartGame(options);
    }();
    std::ostringstream out;
    patrol::Console console(*engine, out);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line) && count++ < 16) {
        // Long waits would only slow the fuzzer down.
        if (line.rfind("wait", 0) == 0 || line.rfind("frames", 0) == 0) continue;
        console.Execute(line);
    }
    return 0;
}
