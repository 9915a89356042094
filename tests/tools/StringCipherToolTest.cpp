// The string-cipher tool's --out: the plaintext only ever lands in the named file, whose mode
// is kept, and a failure leaves the old file and no leftovers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/StringCipher.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

namespace fs = std::filesystem;

// Runs the built tool through the shell against files in a fresh directory per test, and judges it
// by exit status, file contents, modes and directory entries.
class StringCipherToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tool drops one trailing line break from the phrase file, so this matches the phrase
        // used for encrypting below.
        Write(dir.Path() / "phrase", "tool-test-phrase\n");
        Write(dir.Path() / "in.b64", *StringCipher::Encrypt(kPlain, "tool-test-phrase"));
    }
    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        // Keeps the permission bits plus setuid, setgid and sticky; a file that cannot be examined
        // gives 0.
        return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777u : 0u;
    }
    int Decrypt(const fs::path& out, const std::string& phrase = "phrase") {
        const std::string command = std::string(PATROL_STRING_CIPHER) + " decrypt" +
                                    " --pass-phrase-file " + (dir.Path() / phrase).string() +
                                    " --in " + (dir.Path() / "in.b64").string() + " --out " +
                                    out.string() + " 2>/dev/null";
        const int status = std::system(command.c_str());
        // Returns the tool's own exit code, or -1 when the shell did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::size_t Entries(const fs::path& folder) {
        // Counts direct children only, hidden names included, so a leftover dot-named temporary
        // file shows up.
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    // The non-ASCII bytes and the final line break show that the plaintext comes out byte for
    // byte.
    static constexpr const char* kPlain = "Datenschutz: nothing leaves the device. \xE2\x9C\x93\n";
    test::TempDir dir;
};

TEST_F(StringCipherToolTest, APlantedLinkNeverReceivesThePlaintext) {
    const fs::path out = dir.Path() / "out.txt";
    const fs::path victim = dir.Path() / "victim";
    Write(victim, "untouched");
    // The link sits at a predictable temporary name; a tool that wrote there would overwrite the
    // victim through it.
    fs::create_symlink(victim, dir.Path() / "out.txt.partial");
    ASSERT_EQ(Decrypt(out), 0);
    EXPECT_EQ(Read(out), kPlain);
    EXPECT_EQ(Read(victim), "untouched");
}

TEST_F(StringCipherToolTest, AnExistingOutputKeepsItsModeAndANewOneFollowsTheUmask) {
    // 0444 passes because the tool renames a new file over the old one, which needs write access
    // to the folder, not to the file.
    for (unsigned mode : {0600u, 0640u, 0444u}) {
        SCOPED_TRACE(mode);
        const fs::path out = dir.Path() / ("out-" + std::to_string(mode));
        Write(out, "old");
        ASSERT_EQ(chmod(out.c_str(), static_cast<mode_t>(mode)), 0);
        ASSERT_EQ(Decrypt(out), 0);
        EXPECT_EQ(Read(out), kPlain);
        EXPECT_EQ(Mode(out), mode);
    }
    // The shell and the tool inherit this mask, so a new file gets 0666 & ~027 = 0640.
    const mode_t old = umask(027);
    const fs::path fresh = dir.Path() / "sub" / "fresh.txt";
    fs::create_directories(fresh.parent_path());
    const int rc = Decrypt(fresh);
    // Restored before the assertion, which returns from the test on failure and would leave the
    // mask set for later tests.
    umask(old);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(Mode(fresh), 0640u);
    EXPECT_EQ(Entries(fresh.parent_path()), 1u) << "the temporary file is gone";
}

TEST_F(StringCipherToolTest, AFailedRunLeavesTheOldOutputAndNoTemporaryFile) {
    const fs::path out = dir.Path() / "out.txt";
    Write(out, "previous plaintext");
    Write(dir.Path() / "wrong", "not the phrase\n");
    // Counted after the wrong phrase file is written, so only what the tool leaves behind can
    // change the number.
    const std::size_t before = Entries(dir.Path());
    EXPECT_EQ(Decrypt(out, "wrong"), 1);
    EXPECT_EQ(Read(out), "previous plaintext");
    EXPECT_EQ(Entries(dir.Path()), before);
    // A folder that does not exist: refused, nothing made.
    EXPECT_EQ(Decrypt(dir.Path() / "missing" / "out.txt"), 1);
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
}

}  // namespace
}  // namespace patrol
