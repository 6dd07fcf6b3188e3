#pragma once

#include "support/Process.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace test {

/// A sheet, "a.sheet", run through the real scorecompiler and read back by midicsv as a synthesiser hears it: the
/// tracks that play on one output are merged, and a note-off ends every note of its key and channel that sounds. Any
/// note that is struck while its key sounds, left sounding, or switched off as it starts, any note-off before the first
/// note of its key, any difference between merging the tracks at one tick first to last and last to first, and any
/// track that does not end each of its notes itself, or ends a note that it has not begun, fails the test. The sheet
/// can use the side documents given, and "std.chords" and "std.config", which defines the instruments a, b and c on the
/// channels 1, 2 and 3, and the section ab.
class Compilation {
public:
    explicit Compilation(const std::string& sheet, const Files& sideDocuments = {}, const Command& options = {});

    Outcome outcome; ///< With "." in place of the temporary folder, and its file's name in place of a source id.

    /// "60@0-1 62@1-2.5": key, start and end in quarters, by track and then by start. Off channel 0: "60/2@0-1".
    /// The key of a note with velocity 0 stands in parentheses, here and in keys().
    std::string notes() const;
    std::string keys() const;
    std::string velocities() const;

    struct Note {
        int channel = 0;
        int key = 0;
        double start = 0; ///< In quarters after the begin asked for, like the end.
        double end = 0;

        auto operator<=>(const Note&) const = default;
    };
    /// The notes that start from the begin up to the end, in quarters; by channel, key and start.
    std::set<Note> notesIn(double begin, double end) const;

    /// What midicsv lists for events of a kind, as "track@quarter:value,value".
    std::string events(const std::string& kind) const;

private:
    struct Line {
        int track = 0;
        double quarter = 0;
        std::string kind;
        std::vector<std::string> values;
        std::string device; ///< The output of the device that the track names, if it does.
        double end = -1;    ///< Of a note-on.

        std::string key() const { return values[2] == "0" ? "(" + values[1] + ")" : values[1]; }
    };

    /// The outputs by the names of their devices.
    void readListing(const std::string& listing, const std::map<std::string, std::string>& outputs);
    /// As a program that reads a file track by track pairs them.
    void expectEveryTrackToPairItsNotes() const;
    /// Hears the notes of all tracks, merged by tick, and returns the end of each note-on, by its line.
    std::vector<double> listen(bool lastTrackFirst) const;
    /// As a synthesiser hears it: a note-off, or a note-on without velocity, ends every note of its key that is
    /// unended.
    void hear(std::size_t index, std::vector<std::size_t>& unended, std::vector<double>& ends) const;
    template <class Describe>
    std::string join(const std::string& kind, const Describe& describe) const;

    std::vector<Line> lines_;
};

/// A sheet with the standard documents and one voice.
std::string voice(const std::string& events);

struct Case {
    std::string what;
    std::string sheet;
    std::string expected;
    Files sideDocuments = {};
    Command options = {};
};

using Reading = std::function<std::string(const Compilation&)>;

/// Each sheet must compile without a word, and give what is expected.
void expectAll(const Reading& reading, const std::vector<Case>& cases);
inline Reading events(const std::string& kind) {
    return [kind](const Compilation& compilation) { return compilation.events(kind); };
}

/// Each sheet must fail with a report that holds what is expected.
void expectErrors(const std::vector<Case>& cases);

} // namespace test
