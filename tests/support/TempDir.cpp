/*
 * Gives tests a scratch directory tied to an object's lifetime.
 */
#include <cstdlib>
#include <string>

#include "tests/support/EngineFixture.h"

namespace patrol::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "patrol-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable string.
    char* made = mkdtemp(pattern.data());
    path_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace patrol::test
