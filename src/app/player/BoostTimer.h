#pragma once

#include "app/player/ITimer.h"

#include <memory>

namespace app {

/// The real timer, with the service thread on which its callbacks run.
class BoostTimer : public ITimer {
public:
    BoostTimer();
    ~BoostTimer() override;

    Milliseconds now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }
    void start(std::chrono::milliseconds period, std::function<void()> callback) override;
    void stop() override;

private:
    class Service;
    std::unique_ptr<Service> service_;
};

} // namespace app
