#include "MidiFileCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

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

/// Returns whether it was the end of the track.
bool checkMetaEvent(Reader& track) {
    const std::uint32_t type = track.dataByte();
    Reader data(track.take(track.quantity()));
    require(type != 0x51 || data.number(3) > 0, "a tempo is 0");
    require(type != 0x58 || data.number(1) > 0, "a signature has no beats");
    return type == 0x2F;
}

int checkTrack(Reader track) {
    constexpr std::int64_t silent = -1;
    int noteCount = 0;
    std::int64_t tick = 0;
    std::array<std::int64_t, std::size_t{16} * 128> struckAt{};
    struckAt.fill(silent);
    for (bool hasEnded = false; !hasEnded;) {
        tick += track.quantity();
        const std::uint32_t status = track.number(1);
        if (status == 0xFF) {
            hasEnded = checkMetaEvent(track);
            continue;
        }
        const std::uint32_t type = status >> 4;
        require(type >= 0x8 && type <= 0xE, "a status byte is invalid");
        std::int64_t& key = struckAt[(status & 0xF) * 128 + track.dataByte()];
        const std::uint32_t velocity = type != 0xC && type != 0xD ? track.dataByte() : 0;
        if (type == 0x9 && velocity > 0) {
            require(key == silent, "a key is struck while it sounds");
            key = tick;
            ++noteCount;
        } else if (type == 0x8 || type == 0x9) { // A synthesiser ends the key, whichever note-on it was meant for.
            require(key < tick, "a note is switched off as it starts");
            key = silent;
        }
    }
    require(track.isAtEnd(), "a track goes on after its end");
    require(std::ranges::max(struckAt) == silent, "a note is stuck");
    return noteCount;
}

} // namespace

int checkMidiFile(std::string_view bytes) {
    Reader file(bytes);
    Reader header = file.chunk("MThd");
    require(header.number(2) == 1, "the format is not 1");
    int noteCount = 0;
    for (std::uint32_t tracks = header.number(2); tracks > 0; --tracks) {
        noteCount += checkTrack(file.chunk("MTrk"));
    }
    require(file.isAtEnd(), "the file goes on after its last track");
    return noteCount;
}

} // namespace fuzz
