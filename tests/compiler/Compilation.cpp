/*
 * Runs the compiler on a sheet in a temporary folder, turns the listing of the resulting MIDI file
 * into lines, and works out when each note ends. The constructor does all of this, and the
 * readings such as notes() and events() then only filter the finished lines and join them to text.
 * Ends are not in the file: listen() replays the note events in time order and hear() applies them
 * one at a time. Without a MIDI file there are no lines, and the readings are empty.
 */
#include "Compilation.h"

#include "com/Hash.h"
#include "com/midi/Event.h"

#include <boost/algorithm/string.hpp>

#include <algorithm>
#include <regex>
#include <set>
#include <vector>

namespace test {
namespace {

using com::midi::CustomMetaData;

/// A note-on without velocity is a note-off to a synthesiser, and so it sounds nothing, however long.
bool isSilent(const auto& line) {
    // The values of a note-on are channel, key and velocity. The kind is tested first because
    // other events may have fewer than three values.
    return line.kind == "Note_on_c" && line.values[2] == "0";
}

const Files standardDocuments = {
    {"std.chords", "X: I=0 III=4 V=7 (VII=11)\nXm: I=0 III=3 V=7\nX7: I=0 III=4 V=7 VII=10\n"
                   "X9: I=0 II=14 III=4 V=7 VII=10\nX13: I=0 II=14 III=4 IV=17 V=7 VI=21 VII=10\n"},
    {"std.config", "using \"std.chords\"; device: out midi 0; instrumentDef: a out 1 _pc=10;"
                   "instrumentDef: b out 2 _pc=20; instrumentDef: c out 3 _pc=30; instrumentSection: ab a b;"},
};

/// The output of each device that the documents name, as their device lines write it: devices that name one port or
/// one SoundFont are one output.
std::map<std::string, std::string> outputsOf(const Files& files) {
    // The groups are the device's name, its kind and its first parameter: "device: far midi 1;"
    // maps far to "midi 1".
    static const std::regex deviceLine(R"re(device:\s*(\w+)\s+(\w+)\s+([^\s;]+))re");
    std::map<std::string, std::string> outputs;
    for (const auto& [name, text] : files) {
        for (std::sregex_iterator line(text.begin(), text.end(), deviceLine); line != std::sregex_iterator(); ++line) {
            outputs[(*line)[1]] = (*line)[2].str() + " " + (*line)[3].str();
        }
    }
    return outputs;
}

/// The name that a custom event of midicsv's listing gives in its bytes, after its length and its type.
std::string nameIn(const std::vector<std::string>& values) {
    std::string name;
    for (auto byte = values.begin() + 2; byte < values.end(); ++byte) {
        name += static_cast<char>(std::stoi(*byte));
    }
    return name;
}

std::string toText(double quarters) {
    std::ostringstream text;
    // Rounds to thousandths, since positions are whole ticks: a fade's end at 1.0625 falls on tick
    // 5312, which is 1.0624 and prints as 1.062.
    text << std::round(quarters * 1000) / 1000;
    return text.str();
}

} // namespace

Compilation::Compilation(const std::string& sheet, const Files& sideDocuments, const Command& options) {
    Files files = sideDocuments;
    // Inserting keeps what is there already, so a side document named like a standard one takes
    // its place.
    files.insert(standardDocuments.begin(), standardDocuments.end());
    files["a.sheet"] = sheet;
    const Folder folder(files);
    Command command = {SCORECOMPILER, "a.sheet"};
    command.insert(command.end(), options.begin(), options.end());
    outcome = run(command, folder.path());
    // The folder's path has to go, or no expected message could be written down as fixed text.
    boost::replace_all(outcome.out, folder.path(), ".");
    boost::replace_all(outcome.err, folder.path(), ".");
    for (const auto& [name, text] : files) {
        // An id is a hash of the full path and so changes with the folder; the file's name stands
        // in for it.
        boost::replace_all(outcome.out, "Id\":" + std::to_string(com::stableHash(folder / name)),
                           "Id\":\"" + name + '"');
    }
    if (folder.has("a.sheet.mid")) {
        // A run that fails must not leave a MIDI file behind.
        EXPECT_EQ(outcome.status, 0) << "a failed run has left a file";
        readListing(midicsv(folder / "a.sheet.mid"), outputsOf(files));
    }
}

void Compilation::readListing(const std::string& listing, const std::map<std::string, std::string>& outputs) {
    std::map<int, std::string> deviceOfTrack;
    std::istringstream text(listing);
    for (std::string row; std::getline(text, row);) {
        std::vector<std::string> fields;
        boost::iter_split(fields, row, boost::first_finder(", "));
        // A row holds track, tick, kind and then the values. Dividing by 5000 ticks per quarter
        // turns tick 10000 into quarter 2.
        Line line{std::stoi(fields[0]), std::stod(fields[1]) / 5000, fields[2], {fields.begin() + 3, fields.end()}};
        if (line.kind == "Sequencer_specific" && line.values[1] == std::to_string(CustomMetaData::SetDevice)) {
            const std::string device = nameIn(line.values);
            // Names are resolved to outputs here, so that tracks on two devices with one port are
            // merged. A name that no document defines stands for itself.
            deviceOfTrack[line.track] = outputs.contains(device) ? outputs.at(device) : device;
        }
        // A line gets the device named so far in its track, so the naming event has to come before
        // the notes. Tracks that name none share the empty output.
        line.device = deviceOfTrack[line.track];
        lines_.push_back(std::move(line));
    }
    expectEveryTrackToPairItsNotes();
    const std::vector<double> ends = listen(false);
    const std::vector<double> endsTheOtherWay = listen(true);
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        lines_[index].end = ends[index];
        // The end of a silent note may depend on the track order, since nobody hears it. Lines
        // that are not note-ons have -1 in both lists.
        EXPECT_TRUE(isSilent(lines_[index]) || ends[index] == endsTheOtherWay[index])
            << "readers that take the tracks at one tick in another order hear the note at quarter "
            << lines_[index].quarter << " end at another time";
    }
}

void Compilation::expectEveryTrackToPairItsNotes() const {
    std::map<std::tuple<int, std::string, std::string>, int> unended;
    for (const Line& line : lines_) {
        int* count = line.kind.starts_with("Note_") ? &unended[{line.track, line.values[0], line.values[1]}] : nullptr;
        if (line.kind == "Note_on_c") {
            ++*count;
        } else if (line.kind == "Note_off_c") {
            // The count is tested before it drops. A surplus note-off leaves it below zero, which
            // the check after the loop accepts, so that it is reported once.
            EXPECT_GT((*count)--, 0) << "a note-off at quarter " << line.quarter << " in track " << line.track
                                     << " ends none of its own notes";
        }
    }
    for (const auto& [note, count] : unended) {
        EXPECT_LE(count, 0) << "key " << std::get<2>(note) << " of track " << std::get<0>(note)
                            << " is not ended in its track";
    }
}

std::vector<double> Compilation::listen(bool lastTrackFirst) const {
    SCOPED_TRACE(lastTrackFirst ? "the tracks at one tick last to first" : "the tracks at one tick first to last");
    std::vector<std::size_t> order;
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        if (lines_[index].kind.starts_with("Note_")) {
            order.push_back(index);
        }
    }
    // The sort must be stable: events of one track at one tick keep their order in the file even
    // when the tracks are reversed. Otherwise a note-off and the next strike of its key could
    // change places.
    std::ranges::stable_sort(order, {}, [&](std::size_t index) {
        return std::pair(lines_[index].quarter, lastTrackFirst ? -lines_[index].track : lines_[index].track);
    });
    // Holds, by output, channel and key, the indices of the note-ons that wait for their end.
    std::map<std::tuple<std::string, std::string, std::string>, std::vector<std::size_t>> sounding;
    std::set<std::tuple<std::string, std::string, std::string>> struck;
    std::vector<double> ends(lines_.size(), -1);
    for (const std::size_t index : order) {
        const Line& line = lines_[index];
        const std::tuple key{line.device, line.values[0], line.values[1]};
        // Only a note-off ahead of the first note of its key fails here; a later one that finds
        // nothing sounding is accepted.
        EXPECT_TRUE(line.kind == "Note_on_c" || struck.contains(key))
            << "a note-off at quarter " << line.quarter << " comes before any note of its key";
        struck.insert(key);
        hear(index, sounding[key], ends);
    }
    for (const auto& [note, unended] : sounding) {
        EXPECT_TRUE(unended.empty()) << "key " << std::get<2>(note) << " is stuck";
    }
    return ends;
}

void Compilation::hear(std::size_t index, std::vector<std::size_t>& unended, std::vector<double>& ends) const {
    const Line& line = lines_[index];
    // A silent note-on passes through both branches: it ends what sounds, then waits for an end
    // itself. With a strike at 0, a silent note-on at 1 and a note-off at 2, the ends are 1 and 2.
    if ((line.kind == "Note_off_c" || isSilent(line)) && !unended.empty()) {
        // Notes are added in time order, so the last one started latest, and checking it covers
        // the others that sound.
        EXPECT_TRUE(isSilent(lines_[unended.back()]) || lines_[unended.back()].quarter < line.quarter)
            << "a note is switched off as it starts, at quarter " << line.quarter;
        for (const std::size_t note : unended) {
            ends[note] = line.quarter;
        }
        unended.clear();
    }
    if (line.kind == "Note_on_c") {
        // Silent notes may overlap others of their key; two that sound may not.
        EXPECT_TRUE(isSilent(line) ||
                    std::ranges::all_of(unended, [&](std::size_t note) { return isSilent(lines_[note]); }))
            << "a key is struck at quarter " << line.quarter << " while it sounds";
        unended.push_back(index);
    }
}

// Defined here and not in the header, so only this file can use it with new lambdas.
template <class Describe>
std::string Compilation::join(const std::string& kind, const Describe& describe) const {
    std::vector<std::string> texts;
    for (const Line& line : lines_) {
        if (line.kind == kind) {
            texts.push_back(describe(line));
        }
    }
    return boost::join(texts, " ");
}

std::string Compilation::notes() const {
    return join("Note_on_c", [](const Line& note) {
        const std::string channel = note.values[0] == "0" ? "" : "/" + note.values[0];
        return note.key() + channel + "@" + toText(note.quarter) + "-" + toText(note.end);
    });
}

std::string Compilation::keys() const {
    return join("Note_on_c", [](const Line& note) { return note.key(); });
}

std::string Compilation::velocities() const {
    return join("Note_on_c", [](const Line& note) { return note.values[2]; });
}

std::set<Compilation::Note> Compilation::notesIn(double begin, double end) const {
    std::set<Note> notes;
    for (const Line& line : lines_) {
        // The begin is included and the end is not, so adjoining passages share no note. A note
        // may end after the passage does.
        if (line.kind == "Note_on_c" && begin <= line.quarter && line.quarter < end) {
            notes.insert(
                {std::stoi(line.values[0]), std::stoi(line.values[1]), line.quarter - begin, line.end - begin});
        }
    }
    return notes;
}

std::string Compilation::events(const std::string& kind) const {
    return join(kind, [](const Line& line) {
        return std::to_string(line.track) + "@" + toText(line.quarter) + ":" + boost::join(line.values, ",");
    });
}

std::string voice(const std::string& events) {
    return "using \"std.config\"; [{ " + events + " }]";
}

void expectAll(const Reading& reading, const std::vector<Case>& cases) {
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const Compilation compilation(row.sheet, row.sideDocuments, row.options);
        EXPECT_EQ(compilation.outcome.status, 0);
        // Warnings count as failures too, even if the events are right.
        EXPECT_EQ(compilation.outcome.err, "");
        EXPECT_EQ(reading(compilation), row.expected);
    }
}

void expectErrors(const std::vector<Case>& cases) {
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const Outcome outcome = Compilation(row.sheet, row.sideDocuments, row.options).outcome;
        EXPECT_EQ(outcome.status, 255);
        // Both streams are searched, so the text may stand in either.
        EXPECT_THAT(outcome.err + outcome.out, testing::HasSubstr(row.expected));
    }
}

} // namespace test
