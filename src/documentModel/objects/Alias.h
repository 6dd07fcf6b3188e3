#pragma once

#include <cstdint>
#include <string>

namespace documentModel {

/// The name under which a pitch map knows a pitch, such as "snare". Every name is stored once for the whole process,
/// so that a pitch holds a mere number and copying it costs nothing. For the main thread only.
class Alias {
public:
    Alias() = default;
    explicit Alias(const std::string& name);

    bool empty() const { return number_ == 0; }
    const std::string& name() const;

    bool operator==(const Alias&) const = default;

private:
    std::uint32_t number_ = 0;
};

} // namespace documentModel
