#include "app/player/BoostTimer.h"

#include <utility> // Before Asio, which uses std::exchange without including it.

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>

namespace app {

namespace asio = boost::asio;

/// All its state belongs to the service thread.
class BoostTimer::Service {
public:
    /// Returns when the service thread has taken the callback, and so is not within the one before.
    void setCallback(std::chrono::milliseconds period, std::function<void()> callback) {
        const auto takeCallback = [&] {
            period_ = period;
            callback_ = std::move(callback);
            ++run_;
            waitFrom(Clock::now());
        };
        asio::post(thread_, asio::use_future(takeCallback)).get();
    }

    ~Service() {
        thread_.stop();
        thread_.join();
    }

private:
    using Clock = asio::steady_timer::clock_type;

    void waitFrom(Clock::time_point start) {
        if (callback_) {
            timer_.expires_at(start + period_);
            timer_.async_wait([this, run = run_](const boost::system::error_code&) { onTick(run); });
        }
    }

    void onTick(unsigned run) {
        if (run == run_) {
            callback_();
            // Ticks that were missed are not made up for: the next one does their work.
            waitFrom(std::max(timer_.expiry(), Clock::now() - period_));
        }
    }

    asio::thread_pool thread_{1};
    asio::steady_timer timer_{thread_};
    std::chrono::milliseconds period_{};
    std::function<void()> callback_;
    unsigned run_ = 0; ///< Tells the ticks of an earlier start from those that count.
};

BoostTimer::BoostTimer() : service_(std::make_unique<Service>()) {}

BoostTimer::~BoostTimer() = default;

void BoostTimer::start(std::chrono::milliseconds period, std::function<void()> callback) {
    service_->setCallback(period, std::move(callback));
}

void BoostTimer::stop() {
    service_->setCallback({}, {});
}

} // namespace app
