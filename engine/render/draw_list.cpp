/*
 * Compares layer first, then order; the stable sort keeps insertion order on ties.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

void DrawList::sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
}

}  // namespace engine
