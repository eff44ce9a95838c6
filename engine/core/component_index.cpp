/*
 * Keeps components sorted within groups by concrete type and answers searches from those groups.
 * add and remove maintain the entries; query remembers for each searched type which groups match,
 * so first and all need not test every component again. Groups are never deleted, even when empty,
 * which keeps the cached pointers and the seen counter valid.
 */
#include "engine/core/component_index.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void ComponentIndex::add(Component& c, std::uint64_t objectOrder) {
    auto [it, added] = byType_.try_emplace(std::type_index(typeid(c)), nullptr);
    if (added) {
        groups_.push_back(std::make_unique<Group>());
        it->second = groups_.back().get();
    }
    std::vector<Entry>& entries = it->second->entries;
    const Entry e{objectOrder, ++filed_, &c};
    // Usually a new object's component, which goes last; one added to an older object goes between.
    if (entries.empty() || entries.back() < e) entries.push_back(e);
    else entries.insert(std::upper_bound(entries.begin(), entries.end(), e), e);
}

void ComponentIndex::remove(const std::vector<Component*>& freed) {
    // The components must still be alive here, since typeid below reads their dynamic type.
    if (freed.empty()) return;
    std::vector<Component*> sorted = freed;
    std::sort(sorted.begin(), sorted.end());
    // One pass over each group concerned, so that clearing a scene stays linear.
    std::vector<Group*> touched;
    for (Component* c : freed) {
        auto it = byType_.find(std::type_index(typeid(*c)));
        // The flag keeps a group from being listed twice when several of its components go at
        // once.
        if (it == byType_.end() || it->second->touched) continue;
        it->second->touched = true;
        touched.push_back(it->second);
    }
    for (Group* g : touched) {
        g->touched = false;
        std::erase_if(g->entries,
                      [&](const Entry& e) { return std::binary_search(sorted.begin(), sorted.end(), e.component); });
    }
}

const ComponentIndex::Query& ComponentIndex::query(std::type_index type, Matcher matches) const {
    Query& q = queries_[type];
    q.matches = matches;
    // Takes up where the last search for this type stopped, so just the groups added since are
    // examined.
    for (; q.seen < groups_.size(); ++q.seen) consider(q, *groups_[q.seen]);
    if (!q.undecided.empty()) {
        std::vector<const Group*> pending;
        // Swapped out first, because consider puts groups that are still empty back into
        // undecided.
        pending.swap(q.undecided);
        for (const Group* g : pending) consider(q, *g);
    }
    return q;
}

void ComponentIndex::consider(Query& q, const Group& g) const {
    // A group without components offers no object to test with dynamic_cast. One entry is enough
    // to decide, as all in a group share a concrete type.
    if (g.entries.empty()) q.undecided.push_back(&g);
    else if (q.matches(*g.entries.front().component)) q.hits.push_back(&g);
}

Component* ComponentIndex::first(std::type_index type, Matcher matches) const {
    const Entry* best = nullptr;
    for (const Group* g : query(type, matches).hits) {
        for (const Entry& e : g->entries) {
            // If best is object 4 and this group's next entry is object 6, the group cannot win,
            // so its remaining entries are skipped.
            if (best && *best < e) break;  // sorted: nothing later in this group comes first
            if (e.component->gameObject().activeInHierarchy()) {
                best = &e;
                break;
            }
        }
    }
    return best ? best->component : nullptr;
}

void ComponentIndex::all(std::type_index type, Matcher matches, std::vector<Component*>& out) const {
    const Query& q = query(type, matches);
    // A single group is already in world order, so the merge and sort below are not needed.
    if (q.hits.size() == 1) {
        for (const Entry& e : q.hits.front()->entries)
            if (e.component->gameObject().activeInHierarchy()) out.push_back(e.component);
        return;
    }
    std::vector<const Entry*> found;
    for (const Group* g : q.hits)
        for (const Entry& e : g->entries)
            if (e.component->gameObject().activeInHierarchy()) found.push_back(&e);
    std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return *a < *b; });
    for (const Entry* e : found) out.push_back(e->component);
}

}  // namespace engine
