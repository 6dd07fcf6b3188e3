#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct lua_State;

namespace lua {

/// A script's stack, during a protected call. Fields are those of the table on top.
///
/// Any operation may raise a Lua error: a metamethod can fail, and so can a finaliser whenever memory is taken. Such an
/// error jumps straight out of the protected call, so **no object with a destructor may be alive** in a function that
/// uses a Stack. Build what is needed before the call, and read results into objects that live outside it.
class Stack {
public:
    explicit Stack(lua_State* state) : state_(state) {}

    lua_State* state() const { return state_; }

    void pushTable(int expectedFields = 0) const;
    void pushText(std::string_view text) const;
    void pushInteger(std::int64_t value) const;
    void pushFlag(bool value) const;
    void pushNil() const;

    /// Pushes a table that holds at 1, 2, ... what pushItem pushes for each item.
    template <class Items, class PushItem>
    void pushSequence(const Items& items, const PushItem& pushItem) const {
        pushTable();
        std::int64_t index = 0;
        for (const auto& item : items) {
            pushItem(item);
            storeAt(++index);
        }
    }

    // These move the value on top into the table below it.
    void store(const char* key) const;
    void storeAt(std::int64_t index) const;

    void setText(const char* key, std::string_view text) const;
    void setNumber(const char* key, double value) const;
    void setInteger(const char* key, std::int64_t value) const;
    void setFlag(const char* key, bool value) const;

    // The value on top.
    bool isTable() const;
    bool isString() const;
    /// A string or a number as text, which is valid until the value is popped.
    std::optional<std::string_view> text() const;
    /// 0 for what is no whole number.
    std::int64_t integer() const;

    // A field that is missing or of another type reads as 0.
    double number(const char* key) const;
    std::int64_t integer(const char* key) const;
    /// True for anything but nil and false.
    bool flag(const char* key) const;

    /// Has the field on top while the action runs, and returns the action's result.
    template <class Action>
    auto withField(const char* key, const Action& action) const {
        pushField(key);
        const auto result = action();
        pop();
        return result;
    }

    /// Has each value of the table on top in turn while the action runs. False when it is no table.
    template <class Action>
    bool forEachValue(const Action& action) const {
        if (!isTable()) {
            return false;
        }
        for (pushNil(); pushNextEntry(); pop()) {
            action();
        }
        return true;
    }

    /// The same for those values that are tables.
    template <class Action>
    bool forEachTable(const Action& action) const {
        return forEachValue([&] {
            if (isTable()) {
                action();
            }
        });
    }

private:
    void pushField(const char* key) const;
    bool pushNextEntry() const;
    void pop() const;

    lua_State* state_;
};

} // namespace lua
