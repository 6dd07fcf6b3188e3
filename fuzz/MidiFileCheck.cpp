#include "MidiFileCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzz {
namespace {

void require(bool holds, const char* fault) {
    if (!holds) {
        throw std::logic_error(fault);
    }
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    bool isAtEnd() const { return rest_.empty(); }

    std::string_view take(std::size_t size) {
        require(size <= rest_.size(), "the data end too early");
        const auto taken = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return taken;
    }

    std::uint32_t number(std::size_t size) {
        std::uint32_t value = 0;
        for (const char byte : take(size)) {
            value = value << 8 | static_cast<std::uint8_t>(byte);
        }
        return value;
    }

    std::uint32_t dataByte() {
        const std::uint32_t value = number(1);
        require(value < 0x80, "a data byte is above 127");
        return value;
    }

    std::uint32_t quantity() {
        std::uint32_t value = 0;
        std::uint32_t byte = 0x80;
        for (int size = 0; byte >= 0x80; ++size) {
            require(size < 4, "a quantity is longer than four bytes");
            byte = number(1);
            value = value << 7 | (byte & 0x7F);
        }
        return value;
    }

    Reader chunk(std::string_view name) {
        require(take(4) == name, "a chunk has the wrong name");
        return Reader(take(number(4)));
    }

private:
    std::string_view rest_;
};

/// A note-on or note-off, and where it stands.
struct Note {
    std::int64_t tick;
    std::size_t track;
    std::string device; ///< As its track names it, if it does.
    std::uint32_t channelAndKey;
    bool isStrike; ///< A note-on with velocity; any other note event ends the key.
    bool isNoteOff;
};

/// Returns whether it was the end of the track. Takes the device that a custom event names.
bool readMetaEvent(Reader& track, std::string& device) {
    constexpr std::uint32_t customEvent = 0x7F;
    constexpr char setDevice = 1;
    const std::uint32_t type = track.dataByte();
    const std::string_view bytes = track.take(track.quantity());
    Reader data(bytes);
    require(type != 0x51 || data.number(3) > 0, "a tempo is 0");
    require(type != 0x58 || data.number(1) > 0, "a signature has no beats");
    if (type == customEvent && !bytes.empty() && bytes.front() == setDevice) {
        device = bytes.substr(1);
    }
    return type == 0x2F;
}

void readTrack(Reader track, std::size_t index, std::vector<Note>& notes) {
    std::int64_t tick = 0;
    std::string device;
    for (bool hasEnded = false; !hasEnded;) {
        tick += track.quantity();
        const std::uint32_t status = track.number(1);
        if (status == 0xFF) {
            hasEnded = readMetaEvent(track, device);
            continue;
        }
        const std::uint32_t type = status >> 4;
        require(type >= 0x8 && type <= 0xE, "a status byte is invalid");
        const std::uint32_t channelAndKey = (status & 0xF) * 128 + track.dataByte();
        const std::uint32_t velocity = type != 0xC && type != 0xD ? track.dataByte() : 0;
        if (type == 0x8 || type == 0x9) {
            notes.push_back({tick, index, device, channelAndKey, type == 0x9 && velocity > 0, type == 0x8});
        }
    }
    require(track.isAtEnd(), "a track goes on after its end");
}

/// Hears the notes of all tracks merged, those at one tick track by track in the order given, as a synthesiser that
/// ends a key at any note-off, whichever note-on it was meant for.
void hear(const std::vector<Note>& notes, bool lastTrackFirst) {
    std::vector<std::size_t> order(notes.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        const Note& first = notes[a];
        const Note& second = notes[b];
        if (first.tick != second.tick) {
            return first.tick < second.tick;
        }
        return lastTrackFirst ? first.track > second.track : first.track < second.track;
    });
    std::map<std::pair<std::string, std::uint32_t>, std::int64_t> struckAt;
    for (const std::size_t index : order) {
        const Note& note = notes[index];
        const auto key = std::pair(note.device, note.channelAndKey);
        const auto sounding = struckAt.find(key);
        if (note.isStrike) {
            require(sounding == struckAt.end(), "a key is struck while it sounds");
            struckAt.emplace(key, note.tick);
        } else if (sounding != struckAt.end()) {
            require(sounding->second < note.tick, "a note is switched off as it starts");
            struckAt.erase(sounding);
        }
    }
    require(struckAt.empty(), "a note is stuck");
}

/// Pairs the notes of each track by themselves, as a program that reads a file track by track does. A note-on without
/// velocity is a note-off to it, but where nothing of its key sounds in the track it is a silent note, and the note-off
/// after it ends that.
void pairEachTrack(const std::vector<Note>& notes) {
    struct Unended {
        int strikes = 0;
        int silences = 0;
    };
    std::map<std::pair<std::size_t, std::uint32_t>, Unended> unended;
    for (const Note& note : notes) {
        Unended& key = unended[{note.track, note.channelAndKey}];
        if (note.isStrike) {
            ++key.strikes;
        } else if (key.strikes > 0) {
            --key.strikes;
        } else if (!note.isNoteOff) {
            ++key.silences;
        } else {
            require(key.silences-- > 0, "a track ends a note that it has not begun");
        }
    }
    require(std::ranges::all_of(unended, [](const auto& key) { return key.second.strikes == 0; }),
            "a track does not end a note of its own");
}

} // namespace

int checkMidiFile(std::string_view bytes) {
    Reader file(bytes);
    Reader header = file.chunk("MThd");
    require(header.number(2) == 1, "the format is not 1");
    std::vector<Note> notes;
    const std::uint32_t trackCount = header.number(2);
    for (std::size_t track = 0; track < trackCount; ++track) {
        readTrack(file.chunk("MTrk"), track, notes);
    }
    require(file.isAtEnd(), "the file goes on after its last track");
    hear(notes, false);
    hear(notes, true);
    pairEachTrack(notes);
    return static_cast<int>(std::ranges::count_if(notes, &Note::isStrike));
}

} // namespace fuzz
