#pragma once
// A field that names a template by resource path ("Prefabs/Other/HPPoint"). The content checker
// verifies that the template exists; the engine instantiates it on demand.

#include <string>

namespace engine {

struct TemplateRef {
    std::string path;  ///< Resource path; empty when unset.

    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace engine
