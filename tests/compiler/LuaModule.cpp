// A Lua module that is not written in Lua: a function that returns its first argument, which must be a table.

#include <lua.hpp>

extern "C" int luaopen_identity(lua_State* state) {
    lua_pushcfunction(state, [](lua_State* call) {
        luaL_checktype(call, 1, LUA_TTABLE);
        lua_settop(call, 1);
        return 1;
    });
    return 1;
}
