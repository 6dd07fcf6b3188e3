#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace app {

class IStringSender {
public:
    virtual ~IStringSender() = default;
    virtual void send(std::string_view text) = 0;
};

} // namespace app

namespace funk {

/// Sends each text as one datagram to the first IPv4 address of a host, or else to its first IPv6 address. Its socket
/// is open for as long as it lives.
class UdpSender : public app::IStringSender {
public:
    /// Throws when "host:port" lacks a valid port, does not resolve, or is not an address that can be sent to.
    explicit UdpSender(const std::string& hostAndPort);
    ~UdpSender() override;

    void send(std::string_view text) override;

private:
    struct Connection;

    void open();

    std::unique_ptr<Connection> connection_;
};

} // namespace funk
