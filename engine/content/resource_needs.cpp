/*
 * Collects needed names as one sorted set per kind, so repeated reports and merges leave each name
 * once.
 */
#include "engine/content/resource_needs.h"

namespace engine {

void ResourceNeeds::add(std::string_view kind, std::string_view name) {
    // The transparent comparator lets find take the view directly; a string for the kind is built
    // just when the kind is new.
    auto it = byKind_.find(kind);
    if (it == byKind_.end()) it = byKind_.emplace(std::string(kind), std::set<std::string, std::less<>>{}).first;
    it->second.emplace(name);
}

void ResourceNeeds::merge(const ResourceNeeds& other) {
    for (const auto& [kind, names] : other.byKind_)
        for (const std::string& name : names) add(kind, name);
}

const std::set<std::string, std::less<>>& ResourceNeeds::of(std::string_view kind) const {
    // Static, so the reference returned for an unknown kind stays valid after the call.
    static const std::set<std::string, std::less<>> kNone;
    auto it = byKind_.find(kind);
    return it == byKind_.end() ? kNone : it->second;
}

}  // namespace engine
