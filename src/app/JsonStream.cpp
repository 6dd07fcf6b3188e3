/*
 * Passes each call on to a RapidJSON writer that fills a string buffer. Nesting is up to the
 * caller: every begin needs its end, and inside an object every value needs its key first.
 */
#include "app/JsonStream.h"

#include "com/Exception.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/writer.h>

namespace app {
namespace {

std::string toValidUtf8(std::string_view bytes) {
    constexpr std::string_view replacementCharacter = "\uFFFD";
    std::string text;
    while (!bytes.empty()) {
        rapidjson::MemoryStream input(bytes.data(), bytes.size());
        unsigned codePoint = 0;
        const bool isValid = rapidjson::UTF8<>::Decode(input, &codePoint);
        text += isValid ? bytes.substr(0, input.Tell()) : replacementCharacter;
        // A bad byte is dropped alone and decoding resumes right after it, so "a", 0xFF, "b"
        // becomes "a", U+FFFD, "b". Each round takes at least one byte, which ends the loop.
        bytes.remove_prefix(isValid ? input.Tell() : 1);
    }
    return text;
}

} // namespace

struct JsonStream::State {
    rapidjson::StringBuffer buffer;
    // Refers to the buffer, which must therefore be declared first.
    rapidjson::Writer<rapidjson::StringBuffer> writer{buffer};
};

JsonStream::JsonStream() : state_(std::make_unique<State>()) {}

// Defined here because the header knows State only by name and could not delete it.
JsonStream::~JsonStream() = default;

std::string JsonStream::toLine() const {
    return std::string(state_->buffer.GetString(), state_->buffer.GetSize()) + '\n';
}

void JsonStream::beginObject() {
    state_->writer.StartObject();
}

void JsonStream::endObject() {
    state_->writer.EndObject();
}

void JsonStream::beginArray() {
    state_->writer.StartArray();
}

void JsonStream::endArray() {
    state_->writer.EndArray();
}

void JsonStream::key(std::string_view name) {
    state_->writer.Key(name.data(), name.size());
}

void JsonStream::addText(std::string_view name, std::string_view value) {
    key(name);
    const std::string text = toValidUtf8(value);
    state_->writer.String(text.data(), text.size());
}

void JsonStream::addInteger(std::string_view name, std::int64_t value) {
    key(name);
    state_->writer.Int64(value);
}

void JsonStream::addNumber(std::string_view name, double value) {
    key(name);
    // RapidJSON refuses NaN and infinity. The key is already written by then, so the stream is of
    // no use after the exception.
    if (!state_->writer.Double(value)) {
        throw com::Exception("the value of " + std::string(name) + " is not a finite number");
    }
}

} // namespace app
