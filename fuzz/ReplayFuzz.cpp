// Replay files as a player might hand them over: any bytes are refused with one line or read
// as a run whose input and track are whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/RunFile.h"
#include "core/RunRecords.h"
#include "platform/InputTape.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto run = patrol::RunFile::Decode(bytes, patrol::RunRecords::GameVersion(), error);
    Check(run.has_value() == error.empty());
    Check(error.find('\n') == std::string::npos);
    if (!run) return 0;
    auto frames = patrol::TapeReader::Decode(run->tape, run->frames, error);
    Check(frames && static_cast<int>(frames->size()) == run->frames);
    Check(run->Line().rfind("mission ", 0) == 0);
    (void)run->track.At(1.f);
    return 0;
}
