#pragma once

#include <chrono>
#include <functional>

namespace app {

using Milliseconds = std::chrono::duration<double, std::milli>;

/// A monotonic clock that can call back at regular intervals.
class ITimer {
public:
    virtual ~ITimer() = default;

    virtual Milliseconds now() const = 0;

    /// Calls back from another thread, one call at a time, until it is stopped or started anew.
    virtual void start(std::chrono::milliseconds period, std::function<void()> callback) = 0;
    /// Waits for a running callback, so hold no lock that it takes.
    virtual void stop() = 0;
};

} // namespace app
