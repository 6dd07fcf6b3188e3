#include "app/player/UdpSender.h"

#include <utility> // Before Asio, which uses std::exchange without including it.

#include <boost/algorithm/string.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

namespace funk {
namespace {

using boost::asio::ip::udp;

std::pair<std::string, std::string> splitHostPort(const std::string& text) {
    std::vector<std::string> parts;
    boost::algorithm::split(parts, text, [](char character) { return character == ':'; });
    parts.resize(2);
    return {parts[0], parts[1]};
}

/// The resolver would take a missing port for 0, and too high a number for what is left of it in 16 bits.
bool isPort(const std::string& text) {
    char* rest = nullptr;
    const long long number = std::strtoll(text.c_str(), &rest, 10);
    const bool isServiceName = *rest != '\0';
    return isServiceName || (number > 0 && std::in_range<std::uint16_t>(number));
}

} // namespace

struct UdpSender::Connection {
    boost::asio::io_context eventLoop;
    udp::socket socket{eventLoop, udp::v4()};
    udp::endpoint endpoint;
};

UdpSender::UdpSender(const std::string& hostAndPort) : connection_(std::make_unique<Connection>()) {
    const auto [host, port] = splitHostPort(hostAndPort);
    if (!isPort(port)) {
        throw std::runtime_error("the address '" + hostAndPort + "' needs a port from 1 to 65535");
    }
    // With the usual flag address_configured, not even localhost resolves on a machine that is offline.
    const udp::resolver::flags noFlags{};
    connection_->endpoint = *udp::resolver(connection_->eventLoop).resolve(udp::v4(), host, port, noFlags).begin();
    checkCanSendTo(hostAndPort);
}

/// A broadcast address, or one without a route, would fail only at the first datagram. Connecting another socket asks
/// the same questions without sending anything; the socket that sends stays unconnected, so that an editor that is not
/// yet listening cannot make it fail.
void UdpSender::checkCanSendTo(const std::string& hostAndPort) const {
    udp::socket probe(connection_->eventLoop, udp::v4());
    boost::system::error_code failure;
    probe.connect(connection_->endpoint, failure);
    if (failure) {
        throw std::runtime_error("cannot send to the address '" + hostAndPort + "': " + failure.message());
    }
}

UdpSender::~UdpSender() = default;

void UdpSender::send(std::string_view text) {
    connection_->socket.send_to(boost::asio::buffer(text.data(), text.size()), connection_->endpoint);
}

} // namespace funk
