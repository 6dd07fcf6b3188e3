/*
 * Numbers each name at its first use in one table for the whole process, so that an Alias holds
 * the number and fetches the text on demand.
 */
#include "documentModel/objects/Alias.h"

#include <unordered_map>
#include <vector>

namespace documentModel {
namespace {

class NameTable {
public:
    static NameTable& instance() {
        static NameTable table;
        return table;
    }

    std::uint32_t numberOf(const std::string& name) {
        const auto [entry, isNew] = numbers_.try_emplace(name, names_.size());
        if (isNew) {
            // Elements of an unordered_map keep their address when it rehashes, so this pointer to
            // the key stays valid as long as nothing is erased.
            names_.push_back(&entry->first);
        }
        return entry->second;
    }

    const std::string& nameOf(std::uint32_t number) const { return *names_[number]; }

private:
    // Gives the empty name number 0, the value of a default Alias.
    NameTable() { numberOf(""); }

    std::unordered_map<std::string, std::uint32_t> numbers_;
    std::vector<const std::string*> names_;
};

} // namespace

Alias::Alias(const std::string& name) : number_(NameTable::instance().numberOf(name)) {}

const std::string& Alias::name() const {
    return NameTable::instance().nameOf(number_);
}

} // namespace documentModel
