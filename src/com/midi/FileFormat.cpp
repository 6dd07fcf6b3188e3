// Everything that knows the layout of a standard MIDI file.

#include "com/midi/FileFormat.h"

#include "com/Exception.h"
#include "com/midi/Midi.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace com::midi {
namespace {

constexpr int vlqBitsPerByte = 7;
constexpr Byte vlqContinues = 0x80;
constexpr Byte metaStatus = 0xFF;

constexpr std::size_t chunkHeaderSize = 8; // The name and the length.
constexpr std::size_t fileHeaderLength = 6;
constexpr int simultaneousTracksFormat = 1;
// A set top bit in the division field would make readers take it for SMPTE timing, so only the low
// 15 bits are written.
constexpr int ticksPerQuarterMask = 0x7FFF;
constexpr int quarterDigits = 10; // Which count quarters exactly up to billions.
// The closing 0 is the event's length, since it carries no data.
constexpr std::array<Byte, 3> endOfTrack = {metaStatus, static_cast<Byte>(MetaEventType::EndOfTrack), 0};

void requireRoom(std::span<Byte> buffer, std::size_t size) {
    require(buffer.size() >= size, "buffer to small");
}

/// Writes the bytes and moves the buffer past them.
template <class Bytes>
void append(std::span<Byte>& buffer, const Bytes& bytes) {
    // The span is a reference, so the caller's view shrinks with each call and what is left of it
    // shows how much has been written.
    requireRoom(buffer, bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    buffer = buffer.subspan(bytes.size());
}

// Fills from the last byte backwards, taking the low eight bits and shifting: bigEndian<4>(300)
// gives 0, 0, 1, 44.
template <std::size_t Size>
std::array<Byte, Size> bigEndian(std::size_t value) {
    std::array<Byte, Size> bytes{};
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte, value >>= 8) {
        *byte = static_cast<Byte>(value);
    }
    return bytes;
}

void appendChunkHeader(std::span<Byte>& buffer, std::string_view name, std::size_t length) {
    append(buffer, name);
    append(buffer, bigEndian<4>(length));
}

[[noreturn, gnu::noinline, gnu::cold]] void throwOutOfReach(Ticks delta, const Event& event) {
    std::ostringstream what;
    what << "the time to the event at " << std::setprecision(quarterDigits) << toQuarters(tickOf(event))
         << " quarters from the one before it";
    throw Exception(describeOutOfReach(delta, what.str()));
}

// Both ticks are already rounded, so the difference is whole and the cast loses no fraction.
// Events must come in playing order: an earlier tick, or a NaN, fails the first check, and the
// second keeps the value within four VLQ bytes.
std::uint32_t deltaTime(Ticks previousTick, const Event& event) {
    const Ticks delta = tickOf(event) - previousTick;
    require(delta >= 0, "invalid tick length");
    if (!isWithinReach(delta)) {
        throwOutOfReach(delta, event);
    }
    return static_cast<std::uint32_t>(delta);
}

/// From the track's last event to the end of the piece; but a track whose last event lies further before it than a
/// file can hold ends as late as it can.
std::uint32_t timeToEndOfTrack(const EventContainer& events, Ticks endTick) {
    const Ticks lastTick = events.empty() ? 0 : tickOf(*std::prev(events.end()));
    // The lower bound gives 0 where the last event lies at the end tick.
    return static_cast<std::uint32_t>(std::clamp(endTick - lastTick, 0.0, maxDeltaTime));
}

} // namespace

std::size_t vlqByteSize(std::uint32_t value) {
    require(value <= static_cast<std::uint32_t>(maxDeltaTime), "invalid tick length");
    std::size_t size = 1;
    // Zero still takes one byte, as size starts at 1; 127 also fits in one, while 128 leaves 1
    // after the shift and takes two.
    while ((value >>= vlqBitsPerByte) != 0) {
        ++size;
    }
    return size;
}

// Fills backwards from the lowest seven bits, the only byte without the continuation bit. For 200
// the size is 2: the last byte becomes 0x48, the shift leaves 1, and the first becomes 0x81.
std::size_t writeVlq(std::uint32_t value, std::span<Byte> buffer) {
    const std::size_t size = vlqByteSize(value);
    require(buffer.size() >= size, "buffer too small");
    buffer[size - 1] = value & maxDataByte;
    // The index is unsigned, so it is tested before it is decremented; a one-byte value skips the
    // loop.
    for (std::size_t index = size - 1; index-- > 0;) {
        value >>= vlqBitsPerByte;
        buffer[index] = (value & maxDataByte) | vlqContinues;
    }
    return size;
}

std::string describeOutOfReach(Ticks distance, std::string_view what) {
    std::ostringstream message;
    // The limit is rounded down so that the message never promises more than fits.
    message << std::setprecision(quarterDigits) << "invalid tick length: " << what << ", " << toQuarters(distance)
            << " quarters, is more than the " << std::floor(toQuarters(maxDeltaTime))
            << " that a file can hold between two events";
    return message.str();
}

std::size_t Event::payloadByteSize() const {
    if (eventType == EventType::MetaEvent) {
        return 2 + vlqByteSize(metaData().size()) + metaData().size();
    }
    // A data byte with its top bit set would be read as a status byte.
    require(parameter1 <= maxDataByte && parameter2 <= maxDataByte, "a midi data byte is above 127");
    return eventType == EventType::ProgramChange || eventType == EventType::ChannelAftertouch ? 2 : 3;
}

std::size_t Event::writePayload(std::span<Byte> buffer) const {
    const std::size_t size = payloadByteSize();
    requireRoom(buffer, size);
    if (eventType == EventType::MetaEvent) {
        append(buffer, std::array{metaStatus, static_cast<Byte>(metaEventType())});
        buffer = buffer.subspan(writeVlq(metaData().size(), buffer));
        append(buffer, metaData());
        return size;
    }
    // The type fills the high four bits and the channel the low four: type 9 on channel 3 gives
    // 0x93.
    buffer[0] = static_cast<Byte>(eventType) << 4 | getChannel();
    buffer[1] = parameter1;
    if (size == 3) {
        buffer[2] = parameter2;
    }
    return size;
}

std::size_t Event::write(Ticks previousTick, std::span<Byte> buffer) const {
    const std::size_t deltaSize = writeVlq(deltaTime(previousTick, *this), buffer);
    return deltaSize + writePayload(buffer.subspan(deltaSize));
}

// Adds up what Event::write would produce, with the same deltaTime checks. As Midi::seal measures
// the file, an event out of order or out of reach fails there, before any byte is written.
std::size_t EventContainer::byteSize() const {
    std::size_t size = 0;
    Ticks previousTick = 0;
    for (const Event& event : events_) {
        size += vlqByteSize(deltaTime(previousTick, event)) + event.payloadByteSize();
        previousTick = tickOf(event);
    }
    return size;
}

std::size_t Track::write(std::span<Byte> buffer, Ticks endTick) const {
    requireRoom(buffer, chunkHeaderSize);
    // The header's place is left free, because the chunk length is known only once the events are
    // written.
    auto rest = buffer.subspan(chunkHeaderSize);
    Ticks previousTick = 0;
    for (const Event& event : events) {
        rest = rest.subspan(event.write(previousTick, rest));
        previousTick = tickOf(event);
    }
    rest = rest.subspan(writeVlq(timeToEndOfTrack(events, endTick), rest));
    append(rest, endOfTrack);
    const std::size_t size = buffer.size() - rest.size();
    // The length in the header excludes the header's own eight bytes. The size is taken first,
    // since this call moves buffer forward.
    appendChunkHeader(buffer, "MTrk", size - chunkHeaderSize);
    return size;
}

// Must count just what write produces, with the same rounded end tick. One empty track in a piece
// of duration 0 gives 14 + 8 + 0 + 1 + 3 = 26 bytes.
std::size_t Midi::measureFile() const {
    std::size_t size = chunkHeaderSize + fileHeaderLength;
    const Ticks endTick = std::rint(duration());
    for (const auto& track : trackList_) {
        const std::uint32_t timeToEnd = timeToEndOfTrack(track->events, endTick);
        size += chunkHeaderSize + track->events.byteSize() + vlqByteSize(timeToEnd) + endOfTrack.size();
    }
    return size;
}

std::size_t Midi::byteSize() const {
    if (!sealed_) {
        throw std::runtime_error("seal midi file before obtaining byte size");
    }
    return fileSize_;
}

std::size_t Midi::write(std::span<Byte> buffer) const {
    if (!sealed_) {
        throw std::runtime_error("seal midi file before writing");
    }
    requireRoom(buffer, fileSize_);
    appendChunkHeader(buffer, "MThd", fileHeaderLength);
    append(buffer, bigEndian<2>(simultaneousTracksFormat));
    // The count fits two bytes because addTrack stops at 65535 tracks.
    append(buffer, bigEndian<2>(trackList_.size()));
    append(buffer, bigEndian<2>(ppq_ & ticksPerQuarterMask));
    const Ticks endTick = std::rint(duration());
    for (const auto& track : trackList_) {
        buffer = buffer.subspan(track->write(buffer, endTick));
    }
    return fileSize_;
}

std::string Midi::toBytes() const {
    // byteSize throws on an unsealed model, so nothing is allocated for one.
    std::string bytes(byteSize(), '\0');
    write({reinterpret_cast<Byte*>(bytes.data()), bytes.size()});
    return bytes;
}

void Midi::write(std::ostream& stream) const {
    // The bytes may include 0x0A, so a file stream needs binary mode where the platform translates
    // line ends.
    stream << toBytes() << std::flush;
}

} // namespace com::midi
