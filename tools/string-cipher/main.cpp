// string-cipher: makes and checks the encrypted text files the game ships.
//
//   string-cipher encrypt|decrypt --pass-phrase-file FILE [--in FILE] [--out FILE]
//
// Input and output default to standard input and output ("-" names them too). The pass phrase
// is the file's content without one trailing line break. Encrypting writes one Base64 line;
// decrypting accepts line breaks and surrounding whitespace in the Base64 text and writes the
// plaintext bytes as they are. Exit status: 0 done, 1 the work failed (unreadable file, bad
// Base64, short input, wrong pass phrase or bad padding, ...), 2 bad usage. The pass phrase is
// never printed.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"
#include "services/StringCipher.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "usage: string-cipher encrypt|decrypt --pass-phrase-file FILE [--in FILE] [--out FILE]\n"
    "  Encrypts a UTF-8 text into the game's Base64 text file format, or decrypts one.\n"
    "  --in and --out default to standard input and output; '-' names them as well.\n"
    "  --out replaces a regular file only once the new content is on disk; a read-only\n"
    "  file or a symbolic link is refused (name the file the link points to).\n";

struct Options {
    std::string command;
    std::string passPhraseFile;
    std::string in = "-";
    std::string out = "-";
};

void Complain(const std::string& message) {
    std::fprintf(stderr, "string-cipher: %s\n", message.c_str());
}

// The command line through CLI11; its own messages and help are replaced by ours, which
// scripts already know.
std::optional<Options> Parse(int argc, char** argv) {
    CLI::App cli;
    cli.set_help_flag();  // -h and --help are answered before parsing
    cli.allow_extras();   // unknown arguments are reported below
    Options options;
    struct File {
        const char* name;
        std::string* target;
        std::vector<std::string> given;  // one entry per use; empty when used without a value
    };
    File files[] = {{"--pass-phrase-file", &options.passPhraseFile, {}},
                    {"--in", &options.in, {}},
                    {"--out", &options.out, {}}};
    for (File& file : files)
        cli.add_option(file.name, file.given)
            ->expected(0, 1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    cli.add_option("command", options.command);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        Complain(e.what());
        return std::nullopt;
    }

    if (!options.command.empty() && options.command != "encrypt" && options.command != "decrypt") {
        Complain("unknown command '" + options.command + "' (encrypt or decrypt)");
        return std::nullopt;
    }
    for (const std::string& arg : cli.remaining()) {
        if (arg.starts_with("--")) {
            Complain("unknown option " + arg);
        } else if (options.command.empty()) {
            Complain("unknown command '" + arg + "' (encrypt or decrypt)");
        } else {
            Complain("unexpected argument '" + arg + "'");
        }
        return std::nullopt;
    }
    for (File& file : files) {
        if (file.given.size() > 1) {
            Complain(std::string(file.name) + " given twice");
            return std::nullopt;
        }
        if (file.given.empty()) continue;
        if (file.given.front().empty()) {
            Complain(std::string(file.name) + " needs a file name");
            return std::nullopt;
        }
        *file.target = file.given.front();
    }
    if (options.command.empty()) {
        Complain("no command (encrypt or decrypt)");
        return std::nullopt;
    }
    if (files[0].given.empty()) {
        Complain("--pass-phrase-file is required");
        return std::nullopt;
    }
    return options;
}

std::optional<std::string> ReadAll(std::FILE* file) {
    std::string content;
    // A regular file is read into one buffer of its size, not grown step by step.
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
    if (std::ferror(file)) return std::nullopt;
    return content;
}

std::optional<std::string> ReadFile(const std::string& path, const char* what) {
    if (path == "-") {
        auto content = ReadAll(stdin);
        if (!content) Complain(std::string("cannot read ") + what + " from standard input");
        return content;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        Complain(std::string("cannot open ") + what + " '" + path + "': " + std::strerror(errno));
        return std::nullopt;
    }
    auto content = ReadAll(file);
    const int error = errno;
    std::fclose(file);
    if (!content)
        Complain(std::string("cannot read ") + what + " '" + path + "': " + std::strerror(error));
    return content;
}

// The mode a new file gets from this process's umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Temporary files of this tool are named ".<output>.<pid>.XXXXXX" beside the output. One whose
// process is gone was left by a run that was killed; the next run for that output removes it.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string prefix = "." + name + ".";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with(prefix)) continue;
        const std::string rest = file.substr(prefix.size());  // "<pid>.XXXXXX"
        const std::size_t dot = rest.find('.');
        if (dot == std::string::npos || dot == 0 || rest.size() - dot != 7 ||
            rest.find_first_not_of("0123456789") != dot)
            continue;
        const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
        if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            std::error_code ignored;
            if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored))
                fs::remove(entry.path(), ignored);
        }
    }
}

// A regular file is replaced only once the new content is complete and on disk, so a failed
// write leaves the old one in place. The content goes first to a temporary file created
// exclusively, under a random name, in the output's own folder (a rename never crosses file
// systems, and nobody can have planted a link under a name they could not guess); it takes
// the replaced file's permission bits (never set-user or set-group id) and, for root, its
// owner; after the rename the folder is synced too, so the new name survives a crash. An
// output that is read-only or a symbolic link is refused, as `cp` would refuse the first and
// the second could point anywhere. Devices and pipes are written directly.
bool WriteFile(const std::string& path, std::string_view data) {
    if (path == "-") {
        if (std::fwrite(data.data(), 1, data.size(), stdout) == data.size() &&
            std::fflush(stdout) == 0)
            return true;
        Complain(std::string("cannot write standard output: ") + std::strerror(errno));
        return false;
    }
    namespace fs = std::filesystem;
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        Complain("will not write '" + path +
                 "': it is a symbolic link (name the file it points to instead)");
        return false;
    }
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && patrol::WriteAll(fd, data);
        const int error = errno;
        if (fd >= 0 && close(fd) != 0 && ok) {
            Complain("cannot write '" + path + "': " + std::strerror(errno));
            return false;
        }
        if (!ok) Complain("cannot write '" + path + "': " + std::strerror(error));
        return ok;
    }
    if (exists && ((existing.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)) {
        Complain("will not replace '" + path + "': it is read-only");
        return false;
    }
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveStaleTemporaries(folder, target.filename().string());
    std::string temp =
        (folder / ("." + target.filename().string() + "." + std::to_string(getpid()) + ".XXXXXX"))
            .string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        Complain("cannot write '" + path + "': " + std::strerror(errno));
        return false;
    }
    const mode_t mode = exists ? static_cast<mode_t>(existing.st_mode & 0777) : NewFileMode();
    const bool owned =
        !exists || geteuid() != 0 || fchown(fd, existing.st_uid, existing.st_gid) == 0;
    const bool written =
        owned && fchmod(fd, mode) == 0 && patrol::WriteAll(fd, data) && fsync(fd) == 0;
    const int error = errno;
    const bool closed = close(fd) == 0;
    std::error_code ec;
    if (!written || !closed) {
        Complain("cannot write '" + path + "': " + std::strerror(written ? errno : error));
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        Complain("cannot replace '" + path + "': " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    if (!patrol::SyncFolder(folder)) {
        Complain("wrote '" + path + "' but cannot sync its folder: " + std::strerror(errno));
        return false;
    }
    return true;
}

int Run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    const auto options = Parse(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return kBadUsage;
    }
    if (options->passPhraseFile == "-" && options->in == "-") {
        Complain("the pass phrase and the input cannot both come from standard input");
        return kBadUsage;
    }

    auto passPhrase = ReadFile(options->passPhraseFile, "pass phrase file");
    if (!passPhrase) return kFailed;
    if (passPhrase->ends_with("\r\n"))
        passPhrase->resize(passPhrase->size() - 2);
    else if (passPhrase->ends_with('\n'))
        passPhrase->pop_back();
    if (passPhrase->empty()) {
        Complain("the pass phrase file '" + options->passPhraseFile + "' is empty");
        return kFailed;
    }

    const auto input = ReadFile(options->in, "input");
    if (!input) return kFailed;

    std::string output;
    if (options->command == "encrypt") {
        auto cipherText = patrol::StringCipher::TryEncrypt(*input, *passPhrase);
        if (!cipherText) {
            Complain("cannot encrypt: " + cipherText.Error());
            return kFailed;
        }
        output = std::move(cipherText).Value() + "\n";
    } else {
        auto plainText = patrol::StringCipher::TryDecrypt(*input, *passPhrase);
        if (!plainText) {
            Complain("cannot decrypt: " + plainText.Error());
            return kFailed;
        }
        output = std::move(plainText).Value();
    }
    return WriteFile(options->out, output) ? 0 : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing is meant to throw this far; if something does, say what instead of aborting.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        Complain(e.what());
    } catch (...) {
        Complain("unexpected failure");
    }
    return kFailed;
}
