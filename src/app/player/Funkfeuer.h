#pragma once

#include "app/JsonIOBase.h"
#include "app/player/IPlayerLoopVisitor.h"
#include "app/player/UdpSender.h"
#include "com/ILogger.h"

namespace app {

/// Tells an editor in every cycle where playback stands, and what sounds there whenever that has changed. What one
/// datagram cannot hold comes in several at once. A datagram that cannot be sent is lost, and the music plays on.
class Funkfeuer : public IPlayerLoopVisitor, private JsonIOBase {
public:
    Funkfeuer(const TimelineVisitor& timeline, com::ILogger& logger, IStringSender& sender)
        : timeline_(timeline), logger_(logger), sender_(sender) {}

    void visit(com::Ticks position) override;

private:
    void send(double quarters, std::int64_t timestamp, const EventInfos& infos);
    void sendDatagram(const std::string& datagram);

    const TimelineVisitor& timeline_;
    com::ILogger& logger_;
    IStringSender& sender_;
    const EventInfos* lastSegment_ = nullptr;
    bool isFailing_ = false; ///< Whether the last datagram could not be sent.
};

} // namespace app
