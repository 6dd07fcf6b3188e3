#pragma once

#include "lua/Stack.h"

#include <span>
#include <stdexcept>

namespace lua {

/// An object of ours that a script sees as a table. The table refers to it by a number that is never given out again,
/// so a table that the script has kept, or made up, leads to an error and never to dead memory.
class ALuaObject {
public:
    struct Method {
        const char* name;
        int (*function)(lua_State*);
    };

    ALuaObject();
    ALuaObject(const ALuaObject&) = delete;
    ALuaObject& operator=(const ALuaObject&) = delete;
    virtual ~ALuaObject();

    /// The object behind an argument of a method: -1 is the last, -2 the one before.
    template <class T>
    static const T& getObject(Stack stack, int index) {
        const auto* object = dynamic_cast<const T*>(findObject(stack, index));
        if (object == nullptr) {
            throw std::runtime_error("invalid cast for ALuaObject");
        }
        return *object;
    }

protected:
    /// Pushes a table with the reference and the methods.
    void push(Stack stack, std::span<const Method> methods) const;

private:
    static const ALuaObject* findObject(Stack stack, int index);

    std::int64_t reference_;
};

/// Runs the function, which returns how many results it has pushed, and makes a Lua error of an exception.
int runGuarded(lua_State* state, int (*function)(Stack));

/// The form in which a script can call the function.
template <int (*Function)(Stack)>
int guarded(lua_State* state) {
    return runGuarded(state, Function);
}

} // namespace lua
