/*
 * Wraps the Lua C API so that each call works relative to the top of the stack: a value to be
 * stored lies on top with its table just below, and a field is read from the table on top. The
 * setters push and then store, and the field readers go through withField, so both leave the stack
 * as high as they found it.
 */
#include "lua/Stack.h"

#include <lua.hpp>

namespace lua {

void Stack::pushTable(int expectedFields) const {
    // The count only reserves room, so more fields may follow.
    lua_createtable(state_, 0, expectedFields);
}

void Stack::pushText(std::string_view text) const {
    lua_pushlstring(state_, text.data(), text.size());
}

void Stack::pushInteger(std::int64_t value) const {
    lua_pushinteger(state_, value);
}

void Stack::pushFlag(bool value) const {
    lua_pushboolean(state_, value);
}

void Stack::store(const char* key) const {
    lua_setfield(state_, -2, key);
}

void Stack::storeAt(std::int64_t index) const {
    lua_seti(state_, -2, index);
}

void Stack::setText(const char* key, std::string_view text) const {
    pushText(text);
    store(key);
}

void Stack::setNumber(const char* key, double value) const {
    lua_pushnumber(state_, value);
    store(key);
}

void Stack::setInteger(const char* key, std::int64_t value) const {
    pushInteger(value);
    store(key);
}

void Stack::setFlag(const char* key, bool value) const {
    pushFlag(value);
    store(key);
}

bool Stack::isTable() const {
    return lua_istable(state_, -1);
}

bool Stack::isString() const {
    // Unlike lua_isstring, this does not accept a number.
    return lua_type(state_, -1) == LUA_TSTRING;
}

std::optional<std::string_view> Stack::text() const {
    std::size_t size = 0;
    // A number is turned into a string in its stack slot. Doing so to a key would confuse
    // lua_next, but forEachValue has the value on top.
    const char* characters = lua_tolstring(state_, -1, &size);
    return characters ? std::optional(std::string_view(characters, size)) : std::nullopt;
}

std::int64_t Stack::integer() const {
    // Both 3.0 and the string "3" give 3, while 3.5 gives 0.
    return lua_tointeger(state_, -1);
}

double Stack::number(const char* key) const {
    return withField(key, [this] { return lua_tonumber(state_, -1); });
}

std::int64_t Stack::integer(const char* key) const {
    return withField(key, [this] { return integer(); });
}

bool Stack::flag(const char* key) const {
    return withField(key, [this] { return lua_toboolean(state_, -1) != 0; });
}

void Stack::pushField(const char* key) const {
    lua_getfield(state_, -1, key);
}

void Stack::pushNil() const {
    lua_pushnil(state_);
}

bool Stack::pushNextEntry() const {
    // Replaces the key on top by the next key and value, or removes it at the end, so the loop
    // must pop the value alone.
    return lua_next(state_, -2) != 0;
}

void Stack::pop() const {
    lua_pop(state_, 1);
}

} // namespace lua
