#pragma once

#include "com/CopyOnWrite.h"
#include "com/Ticks.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace com::midi {

using Byte = std::uint8_t;
using EventId = std::uint32_t;

inline constexpr int maxDataByte = 127;
inline constexpr int channelCount = 16;
inline constexpr int maxPitchBend = 16383;
/// The centre of a bend's range from 0 to 1.
inline constexpr double noBend = 0.5;

/// For channel messages, the upper half of the status byte.
enum class EventType : Byte {
    Undefined = 0,
    NoteOff = 8,
    NoteOn = 9,
    KeyPressure = 10,
    Controller = 11,
    ProgramChange = 12,
    ChannelAftertouch = 13,
    PitchBend = 14,
    MetaEvent = 255
};

enum class MetaEventType : Byte {
    SequenceOrTrackName = 0x03,
    CuePoint = 0x07,
    EndOfTrack = 0x2F,
    Tempo = 0x51,
    TimeSignature = 0x58,
    CustomMetaEvent = 0x7F,
    MetaUndefined = 0xFF
};

/// Volume travels on the expression controller, which leaves the channel volume (7) to whoever mixes the piece.
enum class ControllerNumber : Byte { BankMsb = 0, Pan = 10, Volume = 11, BankLsb = 32, AllNotesOff = 123 };

/// Tells the player which device or instrument a track uses from here on.
struct CustomMetaData {
    enum Type { Invalid, SetDevice, SetInstrument };

    int type = Invalid;
    std::string data; ///< The name of the device or instrument.
};

struct TimeSignatureValue {
    int numerator = 4;
    int denominator = 4;
};

/// A channel message or a meta event. There are two for every note, so it is kept small.
class Event {
public:
    Ticks absPosition = 0;
    /// Links the event to the sheet event that made it. Every new event takes the next number; a copy keeps it.
    EventId id = nextId++;
    EventType eventType = EventType::Undefined;
    Byte channel = 0;
    Byte parameter1 = 0; ///< Key, controller number or program.
    Byte parameter2 = 0; ///< Velocity or controller value.

    static Event makeNoteOn(Byte channel, Ticks position, Byte key, Byte velocity);
    static Event makeNoteOff(Byte channel, Ticks position, Byte key);
    /// The value is held to 0..1, where 0.5 is no bend.
    static Event makePitchBend(Byte channel, Ticks position, double value);
    static Event makeController(Byte channel, ControllerNumber number, Byte value);
    static Event makeProgramChange(Byte channel, Byte program);
    static Event makePan(Byte channel, Byte value);
    static Event makeVolume(Byte channel, Byte value);
    /// The tempo is held to what a file can say: 1 to 16,777,215 microseconds for a quarter.
    static Event makeTempo(double bpm);
    /// The tempo in beats per minute that makeTempo holds it to: from about 3.58 to 60,000,000.
    static double heldTempo(double bpm);
    static Event makeTimeSignature(Byte numerator, int denominator, Byte clocksPerClick = 24,
                                   Byte thirtySecondNotesPerQuarter = 8);
    static Event makeTrackName(std::string_view text);
    static Event makeCue(std::string_view text);
    static Event makeCustomMeta(const CustomMetaData& custom);

    /// Numbers the events of the next compilation from 0 again. No event of an earlier one may be in use any more.
    static void restartIds() { nextId = 0; }

    /// A big-endian number of at most four bytes, such as the microseconds of a tempo event.
    static std::uint32_t decodeMetaInt(std::span<const Byte> bytes);
    static CustomMetaData decodeCustomMetaData(std::span<const Byte> bytes);
    static TimeSignatureValue decodeTimeSignature(std::span<const Byte> bytes);

    bool isNote() const { return eventType == EventType::NoteOn || eventType == EventType::NoteOff; }
    Byte getChannel() const { return channel % channelCount; }
    /// One number that a note-on shares with its note-off, below keyAndChannelCount.
    int keyAndChannel() const { return parameter1 * channelCount + getChannel(); }
    static constexpr std::size_t keyAndChannelCount =
        (std::size_t{std::numeric_limits<Byte>::max()} + 1) * channelCount;
    double getPitchBendValue() const;

    /// Makes this a meta event.
    void setMetaData(MetaEventType type, std::vector<Byte> bytes);
    MetaEventType metaEventType() const { return meta_->type; }
    std::span<const Byte> metaData() const { return meta_->bytes; }

    // The payload is the message as a port receives it; in a file the time since the event before it comes first.
    // Both writing functions return the number of bytes written.
    std::size_t payloadByteSize() const;
    std::size_t writePayload(std::span<Byte> buffer) const;
    std::size_t write(Ticks previousTick, std::span<Byte> buffer) const;

private:
    struct Meta {
        MetaEventType type = MetaEventType::MetaUndefined;
        std::vector<Byte> bytes;
    };

    static Event makeMessage(EventType type, Byte channel, Ticks position, Byte parameter1, Byte parameter2);
    static Event makeMeta(MetaEventType type, std::vector<Byte> bytes);

    static inline EventId nextId = 0;
    CopyOnWrite<Meta> meta_;
};

/// Playing order: by position, and at one position meta events, settings, note-offs and then note-ons.
struct EventCompare {
    bool operator()(const Event& a, const Event& b) const {
        return a.absPosition != b.absPosition ? a.absPosition < b.absPosition : rank(a) < rank(b);
    }

private:
    static int rank(const Event& event) {
        constexpr int afterAllSettings = 16;
        const int type = static_cast<int>(event.eventType);
        return event.eventType == EventType::MetaEvent ? -1 : type + (event.isNote() ? afterAllSettings : 0);
    }
};

} // namespace com::midi
