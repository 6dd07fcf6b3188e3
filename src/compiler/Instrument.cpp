/*
 * Passes the events of one note from an instrument or section to the renderer. A section looks its
 * members up by name in the context, lets them play one after another, and keeps the current one
 * as the active instrument. A member reports itself to the visitor, applies its own modifications
 * and then hands over the resulting events one by one.
 */
#include "compiler/Instrument.h"

#include "compiler/ICompilerVisitor.h"
#include "compiler/SheetEventRenderer.h"
#include "compiler/context/MidiContext.h"
#include "diagnostics/Exception.h"

namespace compiler {

using namespace documentModel;

void MidiInstrumentDef::setToContext(MidiContext& context) {
    context.setMidiInstrument(*this);
}

void MidiInstrumentDef::renderEvents(ASheetEventRenderer& renderer, PerformedEvents& events,
                                     const std::string& sectionName) {
    renderer.getContext().getCompilerVisitor().visitInstrument(name, sectionName);
    // The modifications work on the events in place, so they have to run before the loop, which
    // renders whatever they leave.
    renderer.performModifications(modifications.inOrder(), events);
    for (const PerformedEvent& event : events) {
        if (event.type == Event::PitchBend) {
            renderer.renderPitchBendEvent(event);
        } else {
            renderer.renderEventPitches(event);
        }
    }
}

bool MidiInstrumentDef::playsOn(int other) const {
    // Channel 17 plays on 1, as 1 - 1 = 0, and channel 0 plays on 16, as -16 leaves no remainder
    // either.
    return (channel % com::midi::channelCount - other) % com::midi::channelCount == 0;
}

std::optional<std::size_t> MidiInstrumentDef::findMemberOn(int wanted, const IContext&) const {
    return playsOn(wanted) ? std::optional<std::size_t>(0) : std::nullopt;
}

std::optional<std::size_t> InstrumentSectionDef::findMemberOn(int channel, const IContext& context) const {
    // The index is compared before it is decremented, so three members are tried as 2, 1, 0, and
    // an empty section is skipped without wrapping below zero.
    for (std::size_t index = members.size(); index-- > 0;) {
        if (findMember(context, members[index]).playsOn(channel)) {
            return index;
        }
    }
    return std::nullopt;
}

MidiInstrumentDef& InstrumentSectionDef::findMember(const IContext& context, const std::string& member) const {
    if (member == name) {
        throw Exception("instrumentSection '" + name + "' can not reference to it self");
    }
    AInstrumentDef* found = context.getInstrumentDef(member);
    if (found == nullptr) {
        throw Exception("section instrument not found: " + member);
    }
    auto* instrument = dynamic_cast<MidiInstrumentDef*>(found);
    // Refusing sections as members keeps the nesting one level deep, so rendering cannot run in
    // circles.
    if (instrument == nullptr) {
        throw Exception("instrumentSection '" + name + "' can not reference to another instrumentSection '" + member +
                        "'");
    }
    return *instrument;
}

void InstrumentSectionDef::setToContext(MidiContext& context) {
    // Runs before anything is set, so that an unknown member or a second device throws while the
    // context is still untouched.
    requireOneDevice(context);
    for (const std::string& member : members) {
        findMember(context, member).setToContext(context);
    }
    // Has to come last, because each member has just made itself the track's instrument.
    context.setTrackInstrument(*this);
}

void InstrumentSectionDef::requireOneDevice(const IContext& context) const {
    const std::string* first = nullptr;
    for (const std::string& member : members) {
        const std::string& device = findMember(context, member).deviceName;
        if (first != nullptr && *first != device) {
            throw Exception("instrumentSection '" + name + "' has members on the devices '" + *first + "' and '" +
                            device + "', but a track plays on one device");
        }
        first = first ? first : &device;
    }
}

void InstrumentSectionDef::renderEvents(ASheetEventRenderer& renderer, PerformedEvents& events, const std::string&) {
    // The field itself is the loop counter, so that getActiveMemberIndex answers correctly while a
    // member renders.
    for (activeMemberIndex_ = 0; activeMemberIndex_ < members.size(); ++activeMemberIndex_) {
        MidiInstrumentDef& member = findMember(renderer.getContext(), members[activeMemberIndex_]);
        activeInstrument_ = &member;
        // Each member modifies its own copy. If the first raises a velocity from 80 to 90, the
        // second still starts from 80.
        PerformedEvents ownCopy = events;
        member.renderEvents(renderer, ownCopy, name);
    }
    activeInstrument_ = nullptr;
}

} // namespace compiler
