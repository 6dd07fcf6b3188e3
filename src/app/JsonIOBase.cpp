/*
 * Turns sounding events, errors and raw bytes into text for JSON output. The two object writers
 * each fill a JsonStream of their own and return it as a finished line, so they share no state
 * between calls.
 */
#include "app/JsonIOBase.h"

#include "app/JsonStream.h"
#include "diagnostics/Exception.h"
#include "platform/Process.h"

#include <boost/archive/iterators/base64_from_binary.hpp>
#include <boost/archive/iterators/transform_width.hpp>

namespace app {

std::string JsonIOBase::writeEventInfos(double sheetTime, std::optional<std::int64_t> timestamp,
                                        const EventInfos& infos) {
    static const int processId = platform::getProcessId();
    JsonStream json;
    json.beginObject();
    json.addNumber("sheetTime", sheetTime);
    json.addInteger("pid", processId);
    if (timestamp) {
        json.addInteger("lastUpdateTimestamp", *timestamp);
    }
    json.addObjects("sheetEventInfos", infos, [&](const EventInfo& info) {
        json.addNumber("beginTime", info.beginTime);
        json.addNumber("endTime", info.endTime);
        json.addInteger("beginPosition", info.beginPosition);
        // An end of 0 or less is left out, whereas the beginning is written whatever it is.
        if (info.endPosition > 0) {
            json.addInteger("endPosition", info.endPosition);
        }
        json.addInteger("sourceId", info.sourceId);
    });
    json.endObject();
    return json.toLine();
}

std::string JsonIOBase::writeException(const std::exception& error) {
    JsonStream json;
    const auto addPosition = [&](const char* name, int position) {
        if (position != documentModel::unknownPosition) {
            json.addInteger(name, position);
        }
    };
    json.beginObject();
    const auto* compilerError = dynamic_cast<const compiler::Exception*>(&error);
    // Only a compiler error that knows its source gets the source members; any other error is
    // reduced to its message.
    if (const auto* source = compilerError ? compilerError->getSourceInfo() : nullptr) {
        json.addInteger("sourceId", source->sourceId);
        addPosition("positionBegin", source->sourcePositionBegin);
        addPosition("positionEnd", source->sourcePositionEnd);
        json.addText("sourceFile", compilerError->getSourceFile());
    }
    json.addText("errorMessage", error.what());
    json.endObject();
    return json.toLine();
}

std::string JsonIOBase::toBase64(std::string_view bytes) {
    namespace iterators = boost::archive::iterators;
    using Encoder = iterators::base64_from_binary<iterators::transform_width<const char*, 6, 8>>;
    std::string text(Encoder(bytes.data()), Encoder(bytes.data() + bytes.size()));
    // The iterators produce no padding, so the text is filled up to a multiple of four. 4 bytes
    // are 32 bits and give 6 characters; (4 + 2) / 3 * 4 is 8, which adds two "=". 3 bytes give 4
    // characters and need none.
    text.resize((bytes.size() + 2) / 3 * 4, '=');
    return text;
}

} // namespace app
