/*
 * Sends Info and Error texts to the current engine's log, where Write makes each one printable
 * line before keeping, filing and optionally echoing it.
 */
#include "platform/Log.h"

#include <iostream>

#include "platform/Engine.h"
#include "platform/Utf8.h"

namespace patrol {

Log::Log(const std::filesystem::path& file) {
    if (!file.empty()) file_ = RotatingFile(file);
}

void Log::Info(std::string_view text) {
    if (Engine* e = Engine::TryGet()) e->Log().Write(Level::Info, text);
}

void Log::Error(std::string_view text) {
    // Without an engine an error still reaches standard error, while Info drops its text.
    if (Engine* e = Engine::TryGet())
        e->Log().Write(Level::Error, text);
    else
        std::cerr << "error: " << text << '\n';
}

void Log::Write(Level level, std::string_view raw) {
    // One line each, readable: outside text may hold anything (line breaks, broken UTF-8).
    const bool clean = raw.size() <= kLogLineBytes && IsPrintable(raw);
    const std::string text = clean ? std::string(raw) : Printable(raw, kLogLineBytes);
    lines_.Push({level, text});
    const char* tag = level == Level::Info ? "info " : "error ";
    if (file_) file_.WriteLine(std::string(tag) + text);
    // The filter gets the cleaned text without its tag and limits only the echo.
    if (echo_ && (!echoShown_ || echoShown_(level, text))) std::cerr << tag << text << '\n';
}

// Matches whole kept lines, as cleaned by Write: "fuel" does not find "fuel low".
bool Log::Contains(std::string_view text) const {
    for (const auto& l : lines_.Items())
        if (l.text == text) return true;
    return false;
}

void Log::Clear() {
    lines_.Clear();
}

}  // namespace patrol
