#pragma once

#include "lua/Stack.h"

#include <functional>
#include <memory>
#include <string>

namespace lua {

/// A script in a Lua state of its own, with all standard libraries. Its globals last from call to call.
/// A Lua error arrives as a std::runtime_error that begins with the script's path.
class ALuaScript {
public:
    /// Runs the script's top level. It can require modules from its own folder and from the search paths.
    ALuaScript(std::string path, const char* entryFunction);

    const std::string& getPath() const { return path_; }
    bool canExecute() { return hasFunction(entryFunction_); }
    void assertCanExecute();

protected:
    /// See Stack for what such a function must not do. It may throw.
    using StackUser = std::function<void(Stack)>;

    /// Calls the entry function with what pushArguments has pushed, and has readResult read its result.
    void call(const StackUser& pushArguments, const StackUser& readResult);

    /// Runs the action with the global on top.
    void withGlobal(const char* name, const StackUser& action);

private:
    /// Runs the action in a protected call on an empty stack. No C++ exception passes a frame of Lua's on its way out.
    void protect(const StackUser& action);
    void addPackagePath(const std::string& folder);
    bool hasFunction(const char* name);

    std::string path_;
    const char* entryFunction_;
    std::unique_ptr<lua_State, void (*)(lua_State*)> state_;
};

} // namespace lua
