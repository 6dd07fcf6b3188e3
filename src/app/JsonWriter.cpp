/*
 * Prints the outcome of a compilation as JSON on standard output: the music with its events, a
 * validation summary or the debug symbols, depending on the mode. write builds the whole text
 * before it prints, so a failure while building can still be reported as a JSON error by
 * onException. Once printing has begun, failures go to the log instead.
 */
#include "app/JsonWriter.h"

#include "app/JsonStream.h"
#include "diagnostics/EventLogger.h"
#include "platform/Output.h"

namespace app {

using documentModel::Document;

void JsonWriter::write(const Document& document) {
    const std::string text = options_.isJsonMode()       ? writeCompilation(document)
                             : options_.isValidateMode() ? writeValidation(document)
                                                         : writeDebugSymbols();
    // Must stand between building and printing. Set earlier, it would send a building error to the
    // log; set later, a failed output would be followed by a second attempt to print.
    hasBegunToPrint_ = true;
    platform::writeStandardOutput(text);
}

void JsonWriter::onException(const std::exception& error) {
    if (hasBegunToPrint_) { // Then it is standard output that has failed, and only the log is left.
        return ADocumentWriter::onException(error);
    }
    try {
        platform::writeStandardOutput(writeException(error));
    } catch (const std::system_error& outputError) {
        // The qualified calls reach the base class's logging; a plain call would come back to this
        // override.
        ADocumentWriter::onException(error);
        ADocumentWriter::onException(outputError);
    }
}

std::string JsonWriter::writeCompilation(const Document& document) const {
    // The inner object ends in a line feed, which JSON allows between tokens, so the pieces can
    // simply be joined.
    std::string text = R"({"midi": )" + writeMidiObject(document) + R"(, "eventInfos": )";
    writeEventInfosArray(text);
    text += "}\n";
    return text;
}

std::string JsonWriter::writeMidiObject(const Document& document) const {
    JsonStream json;
    json.beginObject();
    buildSummary(json, document);
    json.addText("midiData", midiToBase64(midi_));
    json.addNumber("bpm", midi_.bpm);
    json.endObject();
    return json.toLine();
}

void JsonWriter::writeEventInfosArray(std::string& text) const {
    text += "[\n";
    const char* separator = "";
    timeline_.forEachSegment([&](double begin, const EventInfos& infos) {
        // The exchange yields nothing the first time and a comma from then on. Without segments
        // the array is just its brackets.
        text += std::exchange(separator, ", ");
        text += writeEventInfos(begin, std::nullopt, infos);
    });
    text += "]";
}

std::string JsonWriter::writeValidation(const Document& document) const {
    JsonStream json;
    json.beginObject();
    buildSummary(json, document);
    json.endObject();
    return json.toLine();
}

// Adds members to an object that the caller has opened and will close.
void JsonWriter::buildSummary(JsonStream& json, const Document& document) const {
    json.addObjects("sources", document.sources, [&](const auto& source) {
        json.addInteger("sourceId", source.first);
        json.addText("path", source.second);
    });
    json.addNumber("duration", midi_.duration());
    // With a logger that does not collect warnings, the array is still written, but empty.
    const auto* collection = dynamic_cast<const compiler::IWarningsCollection*>(&logger());
    const std::vector<compiler::Warning> none;
    json.addObjects("warnings", collection ? collection->getWarnings() : none, [&](const compiler::Warning& warning) {
        json.addText("message", warning.message);
        json.addText("sourceFile", warning.getSourceFile(document));
        json.addInteger("sourceId", warning.source.sourceId);
        json.addInteger("positionBegin", warning.source.sourcePositionBegin);
    });
}

std::string JsonWriter::writeDebugSymbols() const {
    JsonStream json;
    json.beginArray();
    for (std::int64_t trackId = 0; const auto& track : midi_.trackList()) {
        for (std::int64_t eventId = 0; const com::midi::Event& event : track->events) {
            if (const auto* origin = eventInformation_.getEventInformation(event)) {
                json.beginObject();
                json.addInteger("trackId", trackId);
                json.addInteger("eventId", eventId);
                json.addInteger("midiType", static_cast<int>(event.eventType));
                json.addInteger("documentSourceId", origin->sourceId);
                json.addInteger("sourcePositionBegin", origin->sourcePositionBegin);
                json.addInteger("sourcePositionEnd", origin->sourcePositionEnd);
                json.addText("pitchAlias", origin->pitchAlias.name());
                json.endObject();
            }
            // Counts events without an origin too, so the id is the event's index in its track: if
            // only the first and third have one, the ids are 0 and 2.
            ++eventId;
        }
        ++trackId;
    }
    json.endArray();
    return json.toLine();
}

} // namespace app
