#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace app {

/// Builds one compact JSON value. Whatever it is given, the result is valid JSON or an exception: bytes that
/// are not UTF-8 are replaced, and a number that is not finite is an error.
class JsonStream {
public:
    JsonStream();
    ~JsonStream();

    /// The finished value and a line feed.
    std::string toLine() const;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void addText(std::string_view name, std::string_view value);
    void addInteger(std::string_view name, std::int64_t value);
    void addNumber(std::string_view name, double value);

    /// Adds an array with one object for each item, whose members addMembers adds.
    template <class Items, class AddMembers>
    void addObjects(std::string_view name, const Items& items, const AddMembers& addMembers) {
        key(name);
        beginArray();
        for (const auto& item : items) {
            beginObject();
            addMembers(item);
            endObject();
        }
        endArray();
    }

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace app
