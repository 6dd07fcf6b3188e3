#pragma once

#include "app/TimelineVisitor.h"
#include "com/midi/Midi.h"

#include <optional>

namespace app {

/// The JSON objects that both programs write. Each comes as one line.
class JsonIOBase {
protected:
    /// What sounds at a time in quarters. The timestamp is in seconds since the epoch.
    static std::string writeEventInfos(double sheetTime, std::optional<std::int64_t> timestamp,
                                       const EventInfos& infos);
    static std::string writeException(const std::exception& error);

    static std::string toBase64(std::string_view bytes);
    static std::string midiToBase64(const com::midi::Midi& midi) { return toBase64(midi.toBytes()); }
};

} // namespace app
