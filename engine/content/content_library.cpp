/*
 * Compiles scene and template files on demand and caches the outcome by name, failed compiles
 * included. A request tries the cache, resolves the name to a file below the content root, reads
 * its JSON and hands that to a BlueprintCompiler. The compiler receives this library, so it can
 * ask for further templates while one is still compiling; compiling_ keeps that recursion from
 * going round in circles.
 */
#include "engine/content/content_library.h"

#include <algorithm>

#include "engine/content/blueprint_compiler.h"
#include "engine/content/json_file.h"
#include "engine/content/resource_path.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

ContentLibrary::ContentLibrary(fs::path root, const TypeRegistry& registry)
    : root_(std::move(root)), registry_(registry) {}

bool ContentLibrary::loadProject(ContentErrors& errors) {
    return ProjectSettings::load(root_ / "project.json", project_, errors);
}

std::shared_ptr<const Blueprint> ContentLibrary::scene(std::string_view name, ContentErrors& errors) {
    if (auto it = scenes_.find(name); it != scenes_.end()) {
        // A hit repeats the stored errors, so a caller with a fresh list still learns why the
        // result is null.
        errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
        return it->second.blueprint;
    }
    Entry entry;
    std::string why;
    const auto file = resolveInside(root_ / "scenes", name, ".json", &why);
    // A name such as 'a/b' is refused even when it resolves, in line with sceneFiles(), which
    // lists only files directly in the folder.
    if (!file || std::string_view(name).find('/') != std::string_view::npos) {
        entry.errors.push_back(
            {(root_ / "scenes").string(), "",
             "'" + std::string(name) + "' is not a scene name: " + (why.empty() ? "it holds '/'" : why)});
    } else if (json root; readJsonFile(*file, root, entry.errors)) {
        BlueprintCompiler compiler(*this, file->string(), entry.errors);
        entry.blueprint = compiler.compileScene(root);
    }
    // Collecting in the entry first keeps what the caller's list already held out of the cache.
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    auto result = entry.blueprint;
    scenes_.emplace(std::string(name), std::move(entry));
    return result;
}

bool ContentLibrary::templateExists(std::string_view resourcePath, std::string* why) const {
    const auto file = resolveInside(root_ / "resources", resourcePath, ".json", why);
    if (!file) return false;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) {
        if (why) *why = "there is no file " + file->string();
        return false;
    }
    return true;
}

std::shared_ptr<const Blueprint> ContentLibrary::getTemplate(std::string_view resourcePath, ContentErrors& errors) {
    if (auto it = templates_.find(resourcePath); it != templates_.end()) {
        errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
        return it->second.blueprint;
    }
    std::string why;
    // This failure is not cached, so a file added later is found without clearCache().
    if (!templateExists(resourcePath, &why)) {
        errors.push_back(
            {(root_ / "resources").string(), "", "no template '" + std::string(resourcePath) + "': " + why});
        return nullptr;
    }
    const fs::path file = *resolveInside(root_ / "resources", resourcePath, ".json");
    // The path is in compiling_ while its compile runs further up the call stack, so A using B
    // using A ends here. Nothing is cached at this point: the outer call stores the entry for the
    // path.
    if (compiling_.count(resourcePath)) {
        errors.push_back({file.string(), "", "the template contains an instance of itself"});
        return nullptr;
    }
    compiling_.emplace(resourcePath);
    Entry entry;
    if (json root; readJsonFile(file, root, entry.errors)) {
        BlueprintCompiler compiler(*this, file.string(), entry.errors);
        // 'Prefabs/Other/HPPoint' gives 'HPPoint'. Without a '/', rfind() returns npos and npos +
        // 1 wraps to 0, so the whole path is the name.
        const std::string_view name = resourcePath.substr(resourcePath.rfind('/') + 1);
        entry.blueprint = compiler.compileTemplate(root, std::string(name));
    }
    compiling_.erase(compiling_.find(resourcePath));
    errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
    auto result = entry.blueprint;
    templates_.emplace(std::string(resourcePath), std::move(entry));
    return result;
}

ResourceNeeds ContentLibrary::needsOf(const Blueprint& blueprint) {
    ResourceNeeds all = blueprint.needs;
    std::set<std::string, std::less<>> seen;
    std::vector<std::string> toVisit(all.of(kTemplateNeed).begin(), all.of(kTemplateNeed).end());
    while (!toVisit.empty()) {
        const std::string path = std::move(toVisit.back());
        toVisit.pop_back();
        // A template reached by two routes is merged once, and templates that name each other
        // cannot keep the loop running.
        if (!seen.insert(path).second) continue;
        // Errors of a failed compile are not lost: they sit in the cache entry and getTemplate()
        // repeats them to the next caller.
        ContentErrors ignored;
        const auto tpl = getTemplate(path, ignored);
        if (!tpl) continue;
        all.merge(tpl->needs);
        for (const std::string& next : tpl->needs.of(kTemplateNeed))
            if (!seen.contains(next)) toVisit.push_back(next);
    }
    return all;
}

namespace {
std::vector<std::string> jsonFilesUnder(const fs::path& dir, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file() || e.path().extension() != ".json") return;
        // 'Prefabs/Other/HPPoint.json' becomes 'Prefabs/Other/HPPoint', with '/' on every
        // platform, the form getTemplate() takes.
        fs::path rel = e.path().lexically_relative(dir);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    };
    // Iterating with an error code: an unreadable folder ends the listing instead of throwing.
    if (recursive) {
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) add(*it);
    } else {
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) add(*it);
    }
    // Directory iteration has no fixed order; sorting makes listings repeatable.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::string> ContentLibrary::templatePaths() const { return jsonFilesUnder(root_ / "resources", true); }
std::vector<std::string> ContentLibrary::sceneFiles() const { return jsonFilesUnder(root_ / "scenes", false); }

// Blueprints that callers still hold stay alive through their shared_ptr. The project settings are
// kept.
void ContentLibrary::clearCache() {
    scenes_.clear();
    templates_.clear();
}

}  // namespace engine
