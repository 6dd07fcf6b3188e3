#pragma once

#include "com/DeviceConfig.h"
#include "com/midi/Track.h"

#include <iosfwd>
#include <memory>

namespace com::midi {

/// The compiled music. It is filled and changed, then sealed once, and from then on only read.
class Midi {
public:
    using Tracks = std::vector<std::shared_ptr<Track>>;

    MidiConfig midiConfig;
    double bpm = defaultBpm;

    explicit Midi(int ppq) : ppq_(ppq) {}
    // The tracks point at midiConfig.
    Midi(const Midi&) = delete;
    Midi& operator=(const Midi&) = delete;

    static std::shared_ptr<Track> createTrack() { return std::make_shared<Track>(); }
    void addTrack(std::shared_ptr<Track> track);

    /// The tracks for changing, which a sealed model refuses.
    const Tracks& getTracks();
    /// The tracks for reading.
    const Tracks& trackList() const { return trackList_; }

    /// Lets the piece last at least until the position, as a voice does whose last bars are rests.
    void extendTo(Ticks end);

    /// Keeps the notes that start from begin up to but excluding end, and moves begin to position 0. A note that is
    /// still sounding at the end stops there. Settings are all kept; those before begin take effect at 0. The piece
    /// then lasts no longer than the range.
    void crop(Ticks begin, Ticks end);

    /// Brings every track into playing order, and lets the keys of each output and channel take turns across the
    /// tracks (see letKeysTakeTurns), the outputs being those of the devices. Throws when the music could not be
    /// written as a sound MIDI file.
    void seal(const DeviceConfigs& devices);

    /// Where the piece ends, and every track of its file: at the end of its longest voice, or at its latest event where
    /// that is later.
    Ticks duration() const;

    // The sealed model as a standard MIDI file of format 1.
    std::size_t byteSize() const;
    std::size_t write(std::span<Byte> buffer) const;
    void write(std::ostream& stream) const;
    std::string toBytes() const;

private:
    std::size_t measureFile() const;

    int ppq_;
    Tracks trackList_;
    Ticks end_ = 0; ///< Of the voices; the events may go on after it.
    bool sealed_ = false;
    std::size_t fileSize_ = 0;
};

} // namespace com::midi
