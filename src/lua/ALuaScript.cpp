/*
 * Loads a script into its own Lua state and calls its entry function. Work on the state goes
 * through protect, either directly or by way of withGlobal, so that Lua errors and C++ exceptions
 * both reach the caller as C++ exceptions. The constructor opens the libraries, extends the module
 * path and then runs the script, in that order.
 */
#include "lua/ALuaScript.h"

#include "com/Ostinova.h"
#include "diagnostics/Exception.h"
#include "platform/Process.h"

#include <lua.hpp>

#include <filesystem>

namespace lua {
namespace {

// Carries an action through lua_pcall, which accepts just a C function and Lua values. An
// exception is parked in failure, and protect throws it again once Lua has returned.
struct ProtectedCall {
    const std::function<void(Stack)>& action;
    std::exception_ptr failure;

    static int run(lua_State* state) {
        auto& call = *static_cast<ProtectedCall*>(lua_touserdata(state, 1));
        // Removes the pointer to this call, so that the action starts on an empty stack.
        lua_settop(state, 0);
        try {
            call.action(Stack(state));
        } catch (...) {
            call.failure = std::current_exception();
        }
        return 0;
    }
};

/// Leaves the stack empty, however its scope ends.
struct StackCleaner {
    lua_State* state;
    ~StackCleaner() { lua_settop(state, 0); }
};

/// Has Lua convert nothing, since that could raise the next error.
std::string describeError(lua_State* state) {
    switch (lua_type(state, -1)) {
    case LUA_TSTRING:
        return lua_tostring(state, -1);
    case LUA_TNUMBER:
        return lua_isinteger(state, -1) ? std::to_string(lua_tointeger(state, -1))
                                        : std::to_string(lua_tonumber(state, -1));
    default:
        return std::string("(error object is a ") + luaL_typename(state, -1) + " value)";
    }
}

/// Lua's os.execute, but with a command that Ctrl+C stops together with the compilation.
int execute(lua_State* state) {
    const char* command = luaL_optstring(state, 1, nullptr);
    if (command == nullptr) {
        lua_pushboolean(state, static_cast<int>(platform::runShellCommand("exit 0") == 0)); // Whether there is a shell.
        return 1;
    }
    // Turns the status into the results that a script expects from os.execute.
    return luaL_execresult(state, platform::runShellCommand(command));
}

void openLibraries(Stack stack) {
    luaL_openlibs(stack.state());
    // The table `os` exists only after luaL_openlibs, so the replacement has to come second.
    lua_getglobal(stack.state(), "os");
    lua_pushcfunction(stack.state(), execute);
    stack.store("execute");
}

} // namespace

ALuaScript::ALuaScript(std::string path, const char* entryFunction)
    : path_(std::move(path)), entryFunction_(entryFunction), state_(luaL_newstate(), lua_close) {
    if (!state_) {
        throw std::bad_alloc();
    }
    protect(openLibraries);
    // The search paths must be in place before the script runs, as its top level may already
    // require modules. Those from its own folder are found first, because later folders are
    // appended behind it.
    addPackagePath(std::filesystem::path(path_).parent_path());
    for (const std::string& folder : com::Ostinova::instance().getSearchPaths()) {
        addPackagePath(folder);
    }
    protect([this](Stack stack) {
        if (luaL_loadfile(stack.state(), path_.c_str()) != LUA_OK) {
            // Raises the message that luaL_loadfile left on top, so that a syntax error takes the
            // same way out as a runtime error.
            lua_error(stack.state());
        }
        lua_call(stack.state(), 0, 0);
    });
}

// A Lua error becomes a runtime_error with the script's path, while an exception from the action
// keeps its type. Must not be called from inside an action: the cleaner would empty the stack that
// the outer action is still using.
void ALuaScript::protect(const StackUser& action) {
    lua_State* state = state_.get();
    const StackCleaner cleaner{state};
    ProtectedCall call{action, nullptr};
    lua_pushcfunction(state, ProtectedCall::run);
    lua_pushlightuserdata(state, &call);
    if (lua_pcall(state, 1, 0, 0) != LUA_OK) {
        throw std::runtime_error(path_ + ": " + describeError(state));
    }
    if (call.failure) {
        std::rethrow_exception(call.failure);
    }
}

void ALuaScript::addPackagePath(const std::string& folder) {
    // package.path cannot quote its two special characters; with one of them the entry would name other places.
    if (folder.find_first_of(";?") != std::string::npos) {
        return;
    }
    // Folder "lib" gives ";lib/?.lua". An empty folder, as for a script named without one, becomes
    // ".".
    const std::string entry = ";" + (folder.empty() ? "." : folder) + "/?.lua";
    withGlobal("package", [&](Stack stack) {
        lua_getfield(stack.state(), -1, "path");
        stack.pushText(entry);
        // Joins the old path and the entry into one string, which leaves the package table right
        // below it for the store.
        lua_concat(stack.state(), 2);
        stack.store("path");
    });
}

void ALuaScript::withGlobal(const char* name, const StackUser& action) {
    protect([&](Stack stack) {
        lua_getglobal(stack.state(), name);
        action(stack);
    });
}

bool ALuaScript::hasFunction(const char* name) {
    bool isFunction = false;
    // A global that does not exist is nil, and so gives false.
    withGlobal(name, [&](Stack stack) { isFunction = lua_isfunction(stack.state(), -1); });
    return isFunction;
}

void ALuaScript::assertCanExecute() {
    if (!canExecute()) {
        throw compiler::Exception(std::string("missing '") + entryFunction_ + "' function");
    }
}

void ALuaScript::call(const StackUser& pushArguments, const StackUser& readResult) {
    withGlobal(entryFunction_, [&](Stack stack) {
        pushArguments(stack);
        // The function lies at the bottom with its arguments above: a stack of three means two
        // arguments. Exactly one result is left for readResult, nil if the function returns
        // nothing.
        lua_call(stack.state(), lua_gettop(stack.state()) - 1, 1);
        readResult(stack);
    });
}

} // namespace lua
