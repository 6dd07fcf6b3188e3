/*
 * Lets Lua scripts hold C++ objects by number instead of by address. The constructor enters each
 * object in a shared registry and the destructor takes it out; push writes the number into a
 * table, and findObject goes back from the table through the registry. runGuarded stands between
 * Lua and the C++ functions that do this work, and turns their exceptions into Lua errors.
 */
#include "lua/ALuaObject.h"

#include "com/Lookup.h"

#include <lua.hpp>

#include <array>
#include <charconv>
#include <map>

namespace lua {
namespace {

constexpr const char* referenceKey = "__luaobjectref";

std::map<std::int64_t, const ALuaObject*>& livingObjects() {
    static std::map<std::int64_t, const ALuaObject*> objects;
    return objects;
}

std::int64_t newReference() {
    static std::int64_t latest = 0;
    return ++latest;
}

std::int64_t parseReference(std::string_view text) {
    std::int64_t reference = 0;
    // Parsing stops at the first character that is no digit, so "12ab" gives 12, while empty text
    // is an invalid argument.
    const std::errc failure = std::from_chars(text.begin(), text.end(), reference).ec;
    if (failure == std::errc::invalid_argument) {
        throw std::invalid_argument("invalid stoll argument");
    }
    if (failure == std::errc::result_out_of_range) {
        throw std::out_of_range("stoll argument out of range");
    }
    return reference;
}

} // namespace

ALuaObject::ALuaObject() : reference_(newReference()) {
    livingObjects()[reference_] = this;
}

ALuaObject::~ALuaObject() {
    livingObjects().erase(reference_);
}

// The number is stored as text, the form in which findObject reads it back.
void ALuaObject::push(Stack stack, std::span<const Method> methods) const {
    stack.pushTable();
    for (const auto& [name, function] : methods) {
        lua_pushcfunction(stack.state(), function);
        stack.store(name);
    }
    lua_pushfstring(stack.state(), "%I", static_cast<lua_Integer>(reference_));
    stack.store(referenceKey);
}

const ALuaObject* ALuaObject::findObject(Stack stack, int index) {
    lua_State* state = stack.state();
    // The index counts down from the top, so -2 needs at least two values on the stack; with
    // fewer, the slot must not be touched.
    if (lua_gettop(state) < -index || !lua_istable(state, index)) {
        return nullptr;
    }
    lua_getfield(state, index, referenceKey);
    const std::int64_t reference = parseReference(stack.text().value_or(""));
    lua_pop(state, 1);
    // The number of a destroyed object is no longer in the registry, and the result is null.
    const auto* object = com::lookUp(livingObjects(), reference);
    return object ? *object : nullptr;
}

int runGuarded(lua_State* state, int (*function)(Stack)) {
    // The Lua error must wait until the exception has been destroyed.
    std::array<char, 256> message{};
    try {
        return function(Stack(state));
    } catch (const std::exception& error) {
        // Cuts the text to 255 bytes; the zero-filled array supplies the terminator, which copy
        // does not write.
        std::string_view(error.what()).copy(message.data(), message.size() - 1);
    }
    return luaL_error(state, "%s", message.data());
}

} // namespace lua
