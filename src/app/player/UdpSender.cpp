#include "app/player/UdpSender.h"

#include <algorithm>
#include <utility> // Before Asio, which uses std::exchange without including it.

#include <boost/algorithm/string.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

namespace funk {
namespace {

using boost::asio::ip::udp;

/// An IPv6 address is written in brackets, since its colons would be taken for the one before the port.
std::pair<std::string, std::string> splitHostPort(const std::string& text) {
    const std::size_t closingBracket = text.find(']');
    if (text.starts_with('[') && closingBracket != std::string::npos) {
        const std::string rest = text.substr(closingBracket + 1);
        return {text.substr(1, closingBracket - 1), rest.starts_with(':') ? rest.substr(1) : rest};
    }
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

/// An IPv4 address where the host has one, as it has always been; else the first IPv6 address.
udp::endpoint chooseEndpoint(const udp::resolver::results_type& found) {
    const auto isV4 = [](const udp::resolver::results_type::value_type& entry) {
        return entry.endpoint().address().is_v4();
    };
    const auto chosen = std::ranges::find_if(found, isV4);
    return chosen != found.end() ? chosen->endpoint() : found.begin()->endpoint();
}

} // namespace

struct UdpSender::Connection {
    boost::asio::io_context eventLoop;
    udp::socket socket{eventLoop};
    udp::endpoint endpoint;
    std::string hostAndPort;
};

UdpSender::UdpSender(const std::string& hostAndPort) : connection_(std::make_unique<Connection>()) {
    connection_->hostAndPort = hostAndPort;
    const auto [host, port] = splitHostPort(hostAndPort);
    if (!isPort(port)) {
        throw std::runtime_error("the address '" + hostAndPort + "' needs a port from 1 to 65535");
    }
    // With the usual flag address_configured, not even localhost resolves on a machine that is offline.
    const udp::resolver::flags noFlags{};
    boost::system::error_code failure;
    const auto found = udp::resolver(connection_->eventLoop).resolve(host, port, noFlags, failure);
    if (failure || found.empty()) {
        const std::string reason = failure ? failure.message() : "the host has no address";
        throw std::runtime_error("cannot find the address '" + hostAndPort + "': " + reason);
    }
    connection_->endpoint = chooseEndpoint(found);
    open();
}

/// A broadcast address, or one without a route, would fail only at the first datagram. Connecting another socket asks
/// the same questions without sending anything; the socket that sends stays unconnected, so that an editor that is not
/// yet listening cannot make it fail. A machine without IPv6 cannot even open a socket for it.
void UdpSender::open() {
    boost::system::error_code failure;
    connection_->socket.open(connection_->endpoint.protocol(), failure);
    if (!failure) {
        udp::socket(connection_->eventLoop, connection_->endpoint.protocol()).connect(connection_->endpoint, failure);
    }
    if (failure) {
        throw std::runtime_error("cannot send to the address '" + connection_->hostAndPort + "': " + failure.message());
    }
}

UdpSender::~UdpSender() = default;

void UdpSender::send(std::string_view text) {
    boost::system::error_code failure;
    connection_->socket.send_to(boost::asio::buffer(text.data(), text.size()), connection_->endpoint, 0, failure);
    if (failure) {
        throw std::runtime_error("cannot send to the address '" + connection_->hostAndPort + "': " + failure.message());
    }
}

} // namespace funk
