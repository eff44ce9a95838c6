#pragma once
// The live components of one type, kept by the components themselves (add in onEnable, remove in
// onDisable), so that a system visits them without searching the world every frame.

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class TrackedSet {
public:
    /// Adds `item` once; adding it again does nothing.
    void add(T* item) {
        if (index_.count(item)) return;
        index_[item] = items_.size();
        items_.push_back(item);
    }
    /// Removes `item` if present, in constant time; the others keep their order.
    void remove(T* item) {
        auto it = index_.find(item);
        if (it == index_.end()) return;
        items_[it->second] = nullptr;  // compacted on the next read, so mass removal stays linear
        index_.erase(it);
        ++holes_;
    }
    bool contains(const T* item) const { return index_.count(const_cast<T*>(item)) != 0; }
    /// The place of `item` (which must be in the set) in items().
    std::size_t indexOf(const T* item) const {
        items();
        return index_.at(const_cast<T*>(item));
    }
    /// In the order they were added. Copy before adding or removing while iterating.
    const std::vector<T*>& items() const {
        if (holes_ > 0) {
            items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
            for (std::size_t i = 0; i < items_.size(); ++i) index_[items_[i]] = i;
            holes_ = 0;
        }
        return items_;
    }
    std::size_t size() const { return index_.size(); }

private:
    mutable std::vector<T*> items_;
    mutable std::unordered_map<T*, std::size_t> index_;
    mutable std::size_t holes_ = 0;
};

}  // namespace engine
