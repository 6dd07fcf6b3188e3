/*
 * Assembles a sheet while its text is being parsed, attaching each finished piece to the latest
 * track or to the innermost open list. Groups wait on a stack until they are finished, so each
 * finishGroup needs a beginGroup before it. Voices and groups also need a track to exist already.
 */
#include "parser/SheetBuilder.h"

#include "diagnostics/Exception.h"

namespace parser {
namespace {

using namespace documentModel;

/// Every stage recurses into groups, so their depth must stay far from what the stack holds.
constexpr std::size_t maxGroupDepth = 200;

} // namespace

void SheetBuilder::finishConfigLine(const Arguments& arguments) {
    line_.args = arguments;
    // Lines before the first track belong to the document, later ones to the latest track.
    auto& lines = sheet_.tracks.empty() ? sheet_.documentConfigs : sheet_.tracks.back().trackConfigs;
    lines.push_back(std::move(line_));
}

void SheetBuilder::beginVoice(const char* position) {
    // Room that is never used costs next to nothing, while growing in steps would copy every event again.
    constexpr std::size_t leastUsualEventLength = 2;
    // Without a '}' the search stops at the end of the text. With 100 characters before it, room
    // for 51 events is reserved.
    const auto textLength = static_cast<std::size_t>(std::find(position, text_.end(), '}') - position);
    sheet_.tracks.back().voices.emplace_back().events.reserve(textLength / leastUsualEventLength + 1);
}

void SheetBuilder::beginGroup(const char* position) {
    if (openGroups_.size() == maxGroupDepth) {
        throw compiler::Exception("groups nest at most " + std::to_string(maxGroupDepth) + " deep",
                                  text_.placeOf(position));
    }
    openGroups_.emplace_back();
}

void SheetBuilder::finishGroup(com::Ticks duration) {
    Grouped group;
    group.sourceId = sheet_.tracks.back().sourceId;
    group.duration = duration;
    group.details.edit().eventGroup = std::move(openGroups_.back());
    // The group leaves the stack first, so that openList() is called when the enclosing level is
    // innermost again.
    openGroups_.pop_back();
    openList().push_back(std::move(group));
}

void SheetBuilder::makeTied() {
    if (event_.type == Event::Repeat) {
        event_.type = Event::TiedRepeat;
    } else {
        event_.setIsTied(true);
    }
}

void SheetBuilder::makeGraceNote() {
    // The type is saved before makeCommand is applied to the event.
    event_.graceType = event_.type;
    makeCommand(signCommand::graceNote);
}

void SheetBuilder::addRepeatBegin() {
    // An event that already has text gets the combined sign.
    setTypeAndText(Event::EOB, event_.stringValue().empty() ? repeatSign::begin : repeatSign::beginAndEnd);
}

void SheetBuilder::setTypeAndText(Event::Type type, std::string_view text) {
    event_.type = type;
    event_.details.edit().stringValue = text;
}

} // namespace parser
