// The string-cipher tool's command line, whose answers scripts rely on, and its --out: the
// plaintext only ever lands in the named file, whose mode is kept, and a failure leaves the old
// file and no leftovers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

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

TEST_F(StringCipherToolTest, CommandLineAnswers) {
    struct Case {
        const char* args;  // after the tool's name, run in the test's folder
        int status;
        const char* firstError;  // the first line on standard error, "" for none
    };
    const Case cases[] = {
        {"", 2, "string-cipher: no command (encrypt or decrypt)"},
        {"encrypt --help", 0, ""},
        {"encrypt", 2, "string-cipher: --pass-phrase-file is required"},
        {"decrypt --pass-phrase-file phrase --in in.b64", 0, ""},
        {"decrypt --pass-phrase-file=phrase --in=in.b64 --out=-", 0, ""},
        {"bogus --pass-phrase-file phrase", 2,
         "string-cipher: unknown command 'bogus' (encrypt or decrypt)"},
        {"-x --pass-phrase-file phrase", 2,
         "string-cipher: unknown command '-x' (encrypt or decrypt)"},
        {"encrypt decrypt --pass-phrase-file phrase", 2,
         "string-cipher: unexpected argument 'decrypt'"},
        {"encrypt --pass-phrase-file phrase --bogus=1", 2,
         "string-cipher: unknown option --bogus=1"},
        {"encrypt --pass-phrase-file", 2, "string-cipher: --pass-phrase-file needs a file name"},
        {"encrypt --pass-phrase-file=", 2, "string-cipher: --pass-phrase-file needs a file name"},
        {"encrypt --pass-phrase-file phrase --in in.b64 --in in.b64", 2,
         "string-cipher: --in given twice"},
        {"encrypt --pass-phrase-file - --in -", 2,
         "string-cipher: the pass phrase and the input cannot both come from standard input"},
        {"decrypt --pass-phrase-file missing", 1,
         "string-cipher: cannot open pass phrase file 'missing': No such file or directory"},
        {"decrypt --pass-phrase-file phrase --in phrase", 1, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args);
        const std::string command = "cd " + dir.Path().string() + " && " + PATROL_STRING_CIPHER +
                                    " " + k.args + " </dev/null >/dev/null 2>err";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, k.status);
        const std::string err = Read(dir.Path() / "err");
        const std::string first = err.substr(0, err.find('\n'));
        if (k.firstError) {
            EXPECT_EQ(first, k.firstError);
        } else {
            EXPECT_EQ(first.rfind("string-cipher: cannot decrypt: ", 0), 0u) << first;
        }
        // A command line that does not parse shows the usage after its message.
        if (k.status == 2 && std::string_view(k.args).find("- --in -") == std::string_view::npos) {
            EXPECT_NE(err.find("usage: string-cipher encrypt|decrypt"), std::string::npos);
        }
    }
}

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
    for (unsigned mode : {0600u, 0640u, 0604u}) {
        SCOPED_TRACE(mode);
        const fs::path out = dir.Path() / ("out-" + std::to_string(mode));
        Write(out, "old");
        ASSERT_EQ(chmod(out.c_str(), static_cast<mode_t>(mode)), 0);
        ASSERT_EQ(Decrypt(out), 0);
        EXPECT_EQ(Read(out), kPlain);
        EXPECT_EQ(Mode(out), mode);
    }
    const mode_t old = umask(027);
    const fs::path fresh = dir.Path() / "sub" / "fresh.txt";
    fs::create_directories(fresh.parent_path());
    const int rc = Decrypt(fresh);
    umask(old);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(Mode(fresh), 0640u);
    EXPECT_EQ(Entries(fresh.parent_path()), 1u) << "the temporary file is gone";
}

// What `cp` or a shell redirection would refuse is refused, and what it keeps is kept.
TEST_F(StringCipherToolTest, AReadOnlyOrLinkedOutputIsRefusedAndItsTargetUntouched) {
    const fs::path readOnly = dir.Path() / "read-only.txt";
    Write(readOnly, "keep me");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    EXPECT_EQ(Decrypt(readOnly), 1);
    EXPECT_EQ(Read(readOnly), "keep me");
    EXPECT_EQ(Mode(readOnly), 0444u);

    const fs::path target = dir.Path() / "target.txt";
    const fs::path link = dir.Path() / "link.txt";
    Write(target, "pointed at");
    fs::create_symlink(target, link);
    EXPECT_EQ(Decrypt(link), 1);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link is not replaced by a file";
    EXPECT_EQ(Read(target), "pointed at");
}

TEST_F(StringCipherToolTest, AReplacedFileLosesSetIdBitsAndKeepsItsOwnerForRoot) {
    const fs::path out = dir.Path() / "out.txt";
    Write(out, "old");
    ASSERT_EQ(chmod(out.c_str(), 06755), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(out.c_str(), 4321, 4321), 0);
    }
    ASSERT_EQ(Decrypt(out), 0);
    EXPECT_EQ(Mode(out), 0755u) << "set-user and set-group id are dropped";
    struct stat st {};
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4321u);
    }
}

// A run killed between creating its temporary file and renaming it leaves the file behind; the
// next run for the same output removes it, but never a live run's.
TEST_F(StringCipherToolTest, TemporaryFilesOfAKilledRunAreRemovedByTheNext) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const fs::path stale = dir.Path() / (".out.txt." + std::to_string(gone) + ".AbC123");
    const fs::path live = dir.Path() / (".out.txt." + std::to_string(getpid()) + ".XyZ789");
    const fs::path other = dir.Path() / (".other.txt." + std::to_string(gone) + ".AbC123");
    for (const fs::path& p : {stale, live, other}) Write(p, "partial");
    ASSERT_EQ(Decrypt(dir.Path() / "out.txt"), 0);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live)) << "a running tool's file stays";
    EXPECT_TRUE(fs::exists(other)) << "another output's file stays";
}

// Windows editors end the pass phrase with CR LF; it is the same pass phrase.
TEST_F(StringCipherToolTest, APassPhraseFileEndingInCrLfReadsAsOneEndingInLf) {
    Write(dir.Path() / "crlf", "tool-test-phrase\r\n");
    const fs::path out = dir.Path() / "out.txt";
    ASSERT_EQ(Decrypt(out, "crlf"), 0);
    EXPECT_EQ(Read(out), kPlain);
}

// The new content is on disk before it takes the name, and the name is on disk before the tool
// says it is done: fsync of the file, the rename, fsync of the folder, in that order.
TEST_F(StringCipherToolTest, TheOutputIsSyncedBeforeTheRenameAndItsFolderAfter) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
    // The leak checker of the sanitizer builds cannot run under a tracer; other runs check leaks.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=fsync,fdatasync,rename,renameat,renameat2 "
        "-o " +
        (dir.Path() / "trace").string() + " " + PATROL_STRING_CIPHER + " decrypt" +
        " --pass-phrase-file " + (dir.Path() / "phrase").string() + " --in " +
        (dir.Path() / "in.b64").string() + " --out " + (dir.Path() / "out.txt").string() +
        " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream trace(dir.Path() / "trace");
    std::string calls;
    for (std::string line; std::getline(trace, line);) {
        if (line.find("fsync(") != std::string::npos ||
            line.find("fdatasync(") != std::string::npos)
            calls += "sync ";
        if (line.find("rename") != std::string::npos && line.find("out.txt") != std::string::npos)
            calls += "rename ";
    }
    EXPECT_EQ(calls, "sync rename sync ");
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
