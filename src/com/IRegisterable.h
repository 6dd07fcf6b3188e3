#pragma once

namespace com {

/// The base of everything that the registry creates by name.
class IRegisterable {
public:
    virtual ~IRegisterable() = default;
};

} // namespace com
