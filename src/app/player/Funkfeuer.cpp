#include "app/player/Funkfeuer.h"

#include <ctime>
#include <utility>

namespace app {
namespace {

/// The most that one UDP datagram over IPv4 can carry.
constexpr std::size_t maxDatagramSize = 65507;

} // namespace

void Funkfeuer::visit(com::Ticks position) {
    const double quarters = com::toQuarters(position);
    const EventInfos* segment = timeline_.findSegment(position);
    const bool isNews = segment != nullptr && segment != lastSegment_;
    if (isNews) {
        lastSegment_ = segment;
        logger_.debug(com::logLine("funkfeuer ", segment->size(), " events at ", quarters));
    }
    send(quarters, std::time(nullptr), isNews ? *segment : EventInfos());
}

/// Spreads entries that one datagram cannot hold over several, in their order.
void Funkfeuer::send(double quarters, std::int64_t timestamp, const EventInfos& infos) {
    const std::string datagram = writeEventInfos(quarters, timestamp, infos);
    if (datagram.size() <= maxDatagramSize || infos.size() < 2) {
        sendDatagram(datagram);
        return;
    }
    const auto middle = std::next(infos.begin(), std::ssize(infos) / 2);
    send(quarters, timestamp, EventInfos(infos.begin(), middle));
    send(quarters, timestamp, EventInfos(middle, infos.end()));
}

/// A network that has gone away must not stop the music. Each time sending begins to fail, that is said once.
void Funkfeuer::sendDatagram(const std::string& datagram) {
    try {
        sender_.send(datagram);
        isFailing_ = false;
    } catch (const std::exception& error) {
        if (!std::exchange(isFailing_, true)) {
            logger_.warning(com::logLine("funkfeuer: ", error.what()));
        }
    }
}

} // namespace app
