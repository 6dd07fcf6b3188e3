#pragma once

#include "documentModel/objects/SheetDef.h"
#include "parser/SourceText.h"

namespace parser {

/// Assembles a SheetDef from the pieces that the sheet grammar recognises. An event is filled in piece by piece and
/// then moved to its place, so an alternative that does not match has built nothing.
class SheetBuilder {
public:
    using Event = documentModel::Event;

    explicit SheetBuilder(const SourceText& text) : text_(text) {}

    documentModel::SheetDef takeSheet() { return std::move(sheet_); }

    void placeUsing(const char* position) { sheet_.documentUsing.places.push_back(text_.placeOf(position)); }
    void addUsing(const std::string& name) { sheet_.documentUsing.usings.push_back(name); }

    void beginConfigLine(const char* position) { line_ = {text_.placeOf(position)}; }
    void nameConfigLine(const std::string& name) { line_.name = name; }
    /// The line belongs to the latest track, or to the document while there is none.
    void finishConfigLine(const documentModel::Arguments& arguments);

    void beginTrack(const char* position) { sheet_.tracks.push_back({text_.placeOf(position)}); }
    void beginVoice(const char* position);
    void beginGroup(const char* position);
    void finishGroup(com::Ticks duration);

    void beginEvent(const char* position) { event_ = {text_.placeOf(position)}; }
    void markEventEnd(const char* position) { event_.sourcePositionEnd = text_.getCurrentPos(position); }
    void finishEvent() { openList().push_back(std::move(event_)); }

    void setType(Event::Type type) { event_.type = type; }
    void addPitch(const documentModel::PitchDef& pitch) { event_.pitches.push_back(pitch); }
    void setDuration(com::Ticks duration) { event_.duration = duration; }
    void addTag(const std::string& tag) { event_.details.edit().tags.insert(tag); }
    void addTags(const std::vector<std::string>& tags) { event_.details.edit().tags.insert(tags.begin(), tags.end()); }
    void setArguments(const documentModel::Arguments& arguments) { event_.details.edit().metaArgs = arguments; }
    void setDynamics(const std::string& mark) { setArguments({{mark}}); }

    void makeTied();
    void makeGraceNote();
    void makeChord(const std::string& name) { setTypeAndText(Event::Chord, name); }
    void makeCommand(std::string_view name) { setTypeAndText(Event::Meta, name); }
    void makeRepeatEnd() { setTypeAndText(Event::EOB, documentModel::repeatSign::end); }
    void addRepeatBegin();

private:
    void setTypeAndText(Event::Type type, std::string_view text);
    documentModel::Events& openList() {
        return openGroups_.empty() ? sheet_.tracks.back().voices.back().events : openGroups_.back();
    }

    const SourceText& text_;
    documentModel::SheetDef sheet_;
    documentModel::ConfigLine line_;
    std::vector<documentModel::Events> openGroups_;
    Event event_;
};

} // namespace parser
