#pragma once

namespace com {

/// A pointer to the map's value for the key; null when it has none.
template <class Map, class Key>
auto* lookUp(Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace com
