/*
 * Builds channel messages and meta events, and reads the values back out of their bytes. Channel
 * messages go through makeMessage, which stores two data bytes in the event itself; meta events go
 * through setMetaData, which holds the byte vector and limits its size. The encoders and decoders
 * come in pairs that must agree on byte order and layout. Numbers out of range are mostly held to
 * the nearest limit, whereas malformed meta payloads throw.
 */
#include "com/midi/Event.h"

#include "com/Exception.h"
#include "com/HoldTo.h"

#include <bit>
#include <stdexcept>

namespace com::midi {
namespace {

constexpr int bitsPerDataByte = 7;
constexpr double microsecondsPerMinute = 60'000'000;
constexpr double maxMicrosecondsPerQuarter = 0xFFFFFF;
constexpr std::size_t maxMetaDataSize = 0xFFFFFFE;

} // namespace

Event Event::makeMessage(EventType type, Byte channel, Ticks position, Byte parameter1, Byte parameter2) {
    Event event;
    event.absPosition = position;
    event.eventType = type;
    event.channel = channel;
    event.parameter1 = parameter1;
    event.parameter2 = parameter2;
    return event;
}

Event Event::makeMeta(MetaEventType type, std::vector<Byte> bytes) {
    Event event;
    event.setMetaData(type, std::move(bytes));
    return event;
}

Event Event::makeNoteOn(Byte channel, Ticks position, Byte key, Byte velocity) {
    return makeMessage(EventType::NoteOn, channel, position, key, velocity);
}

Event Event::makeNoteOff(Byte channel, Ticks position, Byte key) {
    return makeMessage(EventType::NoteOff, channel, position, key, 0);
}

Event Event::makePitchBend(Byte channel, Ticks position, double value) {
    // NaN has to be caught first, since holdTo would turn it into 0, the lowest bend. The 14-bit
    // result is split low part first: 0.25 gives 4095, stored as 127 and 31.
    const int bend = static_cast<int>((std::isnan(value) ? noBend : holdTo(value, 0, 1)) * maxPitchBend);
    return makeMessage(EventType::PitchBend, channel, position, bend & maxDataByte, bend >> bitsPerDataByte);
}

Event Event::makeController(Byte channel, ControllerNumber number, Byte value) {
    // The event starts at position 0, and the caller may set absPosition afterwards.
    return makeMessage(EventType::Controller, channel, 0, static_cast<Byte>(number), value);
}

Event Event::makeProgramChange(Byte channel, Byte program) {
    return makeMessage(EventType::ProgramChange, channel, 0, program, 0);
}

Event Event::makePan(Byte channel, Byte value) {
    return makeController(channel, ControllerNumber::Pan, std::min<Byte>(value, maxDataByte));
}

Event Event::makeVolume(Byte channel, Byte value) {
    return makeController(channel, ControllerNumber::Volume, std::min<Byte>(value, maxDataByte));
}

Event Event::makeTempo(double bpm) {
    // 120 bpm gives 500,000 microseconds, written as the bytes 07 A1 20. The fmax turns zero,
    // negative and NaN tempos into 1 bpm, which is then held to the longest quarter that three
    // bytes can express.
    const auto microseconds =
        static_cast<int>(holdTo(microsecondsPerMinute / std::fmax(bpm, 1), 1, maxMicrosecondsPerQuarter));
    return makeMeta(MetaEventType::Tempo, {static_cast<Byte>(microseconds >> 16), static_cast<Byte>(microseconds >> 8),
                                           static_cast<Byte>(microseconds)});
}

double Event::heldTempo(double bpm) {
    // The limits are those of makeTempo turned into beats per minute; NaN gives the slowest tempo
    // in both.
    return holdTo(bpm, microsecondsPerMinute / maxMicrosecondsPerQuarter, microsecondsPerMinute);
}

Event Event::makeTimeSignature(Byte numerator, int denominator, Byte clocksPerClick, Byte thirtySecondNotesPerQuarter) {
    // The file stores the exponent: 8 has a bit width of 4 and gives 3. The denominator must be a
    // positive power of two.
    const auto powerOfTwo = static_cast<Byte>(std::bit_width(static_cast<unsigned>(denominator)) - 1);
    return makeMeta(MetaEventType::TimeSignature, {numerator, powerOfTwo, clocksPerClick, thirtySecondNotesPerQuarter});
}

Event Event::makeTrackName(std::string_view text) {
    return makeMeta(MetaEventType::SequenceOrTrackName, {text.begin(), text.end()});
}

Event Event::makeCue(std::string_view text) {
    return makeMeta(MetaEventType::CuePoint, {text.begin(), text.end()});
}

Event Event::makeCustomMeta(const CustomMetaData& custom) {
    if (custom.type == CustomMetaData::Invalid) {
        throw Exception("invalid meta custom data");
    }
    // The type takes the first byte and the name the rest, which is how decodeCustomMetaData
    // splits them.
    const std::string payload = static_cast<char>(custom.type) + custom.data;
    return makeMeta(MetaEventType::CustomMetaEvent, {payload.begin(), payload.end()});
}

std::uint32_t Event::decodeMetaInt(std::span<const Byte> bytes) {
    // A fifth byte would push the first one out of the 32 bits.
    if (bytes.size() > sizeof(std::uint32_t)) {
        throw Exception("to many bytes for meta data int value");
    }
    std::uint32_t value = 0;
    for (const Byte byte : bytes) {
        // 07 A1 20 becomes 500,000 again; an empty span leaves 0.
        value = value << 8 | byte;
    }
    return value;
}

CustomMetaData Event::decodeCustomMetaData(std::span<const Byte> bytes) {
    if (bytes.empty()) {
        throw Exception("invalid meta custom data");
    }
    return {bytes.front(), std::string(bytes.begin() + 1, bytes.end())};
}

TimeSignatureValue Event::decodeTimeSignature(std::span<const Byte> bytes) {
    if (bytes.size() != 4) {
        throw std::runtime_error("invalid byte size for meta time signature");
    }
    // The exponent comes from a byte and may reach 255, so it is capped at the largest power of
    // two that an int holds.
    constexpr int maxPowerOfTwo = std::numeric_limits<int>::digits - 1;
    return {bytes[0], 1 << std::min<int>(bytes[1], maxPowerOfTwo)};
}

double Event::getPitchBendValue() const {
    // Undoes the split of makePitchBend: 127 and 31 give 4095 / 16383, about 0.25.
    return static_cast<double>(parameter2 << bitsPerDataByte | parameter1) / maxPitchBend;
}

void Event::setMetaData(MetaEventType type, std::vector<Byte> bytes) {
    // Checked before anything is assigned, so a refused payload leaves the event as it was.
    if (bytes.size() > maxMetaDataSize) {
        throw Exception("meta data bytes overflow");
    }
    eventType = EventType::MetaEvent;
    meta_.edit() = {type, std::move(bytes)};
}

} // namespace com::midi
