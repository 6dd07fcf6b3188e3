#include "conductor/ConductionsPerformer.h"

#include "com/Ostinova.h"
#include "com/midi/FileFormat.h"
#include "conductor/Registration.h"
#include "conductor/declarations/IDeclaration.h"
#include "diagnostics/Exception.h"

#include <numeric>

namespace conductor {
namespace {

using compiler::blaming;
using namespace documentModel;
using Notes = std::vector<SelectedEvent>;
using NoteIndexes = std::vector<std::uint32_t>;

/// What one rule is going to do.
struct Collection {
    std::vector<std::shared_ptr<IDeclaration>> declarations;
    NoteIndexes notes;    ///< Ascending. A note stands here once for each selector set that took it.
    std::size_t done = 0; ///< How many of them have had their turn.
};

template <class Unit>
std::shared_ptr<Unit> createUnit(const char* prefix, const std::string& name, const std::string& kind) {
    auto unit = com::Ostinova::instance().create<Unit>(prefix + name);
    if (!unit) {
        throw compiler::Exception(kind + " not found: " + name);
    }
    return unit;
}

NoteIndexes selectFromEvents(const ConductionRule::SelectorSet& set, const Notes& notes) {
    NoteIndexes kept(notes.size());
    std::iota(kept.begin(), kept.end(), 0);
    for (const ConductionSelector& record : set) {
        blaming(record, [&] {
            const auto selector = createUnit<ISelector>(selectorPrefix, record.name, "selector");
            std::erase_if(kept, [&](std::size_t index) { return !selector->isMatch(record.arguments, notes[index]); });
        });
    }
    return kept;
}

Collection collect(const ConductionRule& rule, int ruleNumber, const Notes& notes) {
    Collection collection;
    for (const auto& set : rule.selectors) {
        const NoteIndexes kept = selectFromEvents(set, notes);
        const auto added = collection.notes.insert(collection.notes.end(), kept.begin(), kept.end());
        std::inplace_merge(collection.notes.begin(), added, collection.notes.end());
    }
    for (const auto& record : rule.declarations) {
        auto declaration = blaming(record, [&] {
            auto created = createUnit<IDeclaration>(declarationPrefix, record.name, "declaration");
            created->setDeclarationData(record);
            return created;
        });
        declaration->setPriority(ruleNumber);
        collection.declarations.push_back(std::move(declaration));
    }
    return collection;
}

/// The declarations for the note by priority, and among equal ones in the order met.
void gatherDeclarations(std::size_t note, std::vector<Collection>& collections, std::vector<const IDeclaration*>& due) {
    due.clear();
    for (auto& [declarations, notes, done] : collections) {
        for (; done < notes.size() && notes[done] == note; ++done) {
            for (const auto& declaration : declarations) {
                const auto place =
                    std::ranges::upper_bound(due, declaration->getPriority(), {}, &IDeclaration::getPriority);
                due.insert(place, declaration.get());
            }
        }
    }
}

/// Time offsets add up, and each rule may move a note as far as a file can hold; together they may not.
void requireReach(const SelectedEvent& note) {
    if (const com::Ticks move = note.noteOn->absPosition - note.noteOnCopy.absPosition;
        !com::midi::isWithinReach(move)) {
        throw compiler::Exception(com::midi::describeOutOfReach(move, "the move of this note by the rules"));
    }
}

/// Note by note, so that a follow-up sees what the rules have made of the note before.
void apply(std::vector<Collection> collections, const Notes& notes) {
    std::vector<const IDeclaration*> due;
    for (std::size_t index = 0; index < notes.size(); ++index) {
        gatherDeclarations(index, collections, due);
        for (const IDeclaration* declaration : due) {
            blaming(declaration->getDeclarationData(), [&] {
                declaration->perform(notes[index]);
                requireReach(notes[index]);
            });
        }
    }
}

Notes notesOf(com::midi::Midi& midi) {
    std::size_t eventCount = 0;
    for (const auto& track : midi.getTracks()) {
        eventCount += track->events.size();
    }
    Notes notes;
    notes.reserve(eventCount / 2);
    for (const auto& track : midi.getTracks()) {
        collectNotes(track->events, notes);
    }
    return notes;
}

/// A template's own track lacks the signatures of the bars that it sat out.
void countTemplateBarsByChordTrack(Notes& notes, const compiler::IEventInformationServer& eventInformation) {
    for (SelectedEvent& note : notes) {
        if (const auto* origin = eventInformation.getEventInformation(*note.noteOn); origin && origin->chordTrackBars) {
            note.barPosition = origin->chordTrackBars->barsAt(note.noteOn->absPosition);
        }
    }
}

} // namespace

void ConductionsPerformer::perform() {
    if (document_.conductionSheets.empty()) {
        return;
    }
    Notes notes = notesOf(midi_);
    if (!midi_.midiConfig.skipMetaEvents) { // Without them no track has a signature.
        countTemplateBarsByChordTrack(notes, eventInformation_);
    }
    std::vector<Collection> collections;
    int ruleNumber = 0;
    for (const ConductionSheetDef& sheet : document_.conductionSheets) {
        for (const ConductionRule& rule : sheet.rules) {
            collections.push_back(collect(rule, ++ruleNumber, notes));
        }
    }
    conductor::apply(std::move(collections), notes);
}

} // namespace conductor
