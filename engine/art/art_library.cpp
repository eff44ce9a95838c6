/*
 * Turns atlas definitions into texture pages and sprites, drawing only when no earlier build fits.
 * loadAtlas reads a definition's text, derives a key from it and the atlas name, then tries the
 * builds kept in memory, the disk cache and finally parseAtlas with buildAtlas. load does this for
 * each atlas file and prunes the disk cache, so addTo has sprites to hand over only after it. The
 * in-memory builds are shared across the process behind a mutex; file list, atlases and counts
 * belong to one ArtLibrary.
 */
#include "engine/art/art_library.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/art/art_render.h"
#include "engine/art/atlas_packer.h"
#include "engine/art/trim.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_library.h"

namespace engine {

namespace art {

namespace fs = std::filesystem;

// The jobs, drawn pixels, sizes and packed rects are parallel lists: index j means the same sprite
// in each, so none may be filtered or reordered alone.
BuiltAtlas buildAtlas(const AtlasDefinition& atlas, ContentErrors& errors) {
    BuiltAtlas out;
    out.name = atlas.name;
    for (const Animation& a : atlas.animations) out.animations.push_back({a.name, a.frames, a.length, a.loop});
    std::sort(out.animations.begin(), out.animations.end(),
              [](const AnimationInfo& a, const AnimationInfo& b) { return a.name < b.name; });

    // Drawn before packing: a trimmed sprite's size is known only once its pixels are.
    struct Drawn {
        PixelRect onCanvas;
        Vec2 pivot;
        int canvasWidth = 0, canvasHeight = 0;
        std::vector<std::uint32_t> pixels;
    };
    const std::vector<FrameJob> jobs = frameJobs(atlas);
    std::vector<Drawn> drawn;
    std::vector<PackedPages::Size> sizes;
    for (const FrameJob& job : jobs) {
        Drawn d;
        d.canvasWidth = job.canvas.pixelWidth();
        d.canvasHeight = job.canvas.pixelHeight();
        d.pixels = drawSprite(*job.rig, job.pose, job.canvas);
        d.onCanvas = {0, 0, d.canvasWidth, d.canvasHeight};
        d.pivot = job.canvas.pivot;
        // The rectangle must be found before the crop replaces the pixels it was measured on. If
        // t.rect is {10, 8, 20, 30} on a 64x64 canvas, 20x30 is packed and 10, 8 become the
        // sprite's offsets.
        if (job.trim) {
            const TrimmedFrame t = trimFrame(d.pixels, d.canvasWidth, d.canvasHeight, job.canvas.pivot);
            d.pixels = cropPixels(d.pixels, d.canvasWidth, t.rect);
            d.onCanvas = t.rect;
            d.pivot = t.pivot;
        }
        sizes.push_back({d.onCanvas.width, d.onCanvas.height});
        drawn.push_back(std::move(d));
    }
    std::string why;
    const auto packed = packRects(sizes, kMaxPageSize, kPadding, &why);
    // On failure the result has its name and animations but no pages or sprites, and the added
    // error keeps loadAtlas from caching it.
    if (!packed) {
        errors.push_back({atlas.file, "", why});
        return out;
    }
    for (std::size_t p = 0; p < packed->pages.size(); ++p)
        out.pages.push_back(std::make_shared<Texture>(packed->pages[p].width, packed->pages[p].height,
                                                      "art:" + atlas.name + "#" + std::to_string(p)));

    // Which animation frame each job is: jobs list the static sprites first, then every frame.
    std::vector<std::pair<std::string, int>> frameOf(atlas.sprites.size(), {"", -1});
    // Walks the definition's own order, not the sorted out.animations, to line up with jobs. Two
    // static sprites and a three-frame "run" give ("", -1) twice, then ("run", 0) to ("run", 2).
    for (const Animation& a : atlas.animations)
        for (int i = 0; i < a.frames; ++i) frameOf.emplace_back(a.name, i);

    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const Drawn& d = drawn[j];
        const PackedRect& place = packed->rects[j];
        Texture& page = *out.pages[static_cast<std::size_t>(place.page)];
        auto& dst = page.mutablePixels();
        const int w = place.rect.width;
        // Source rows lie w pixels apart but page rows page.width() apart, so rows are copied
        // singly. With the rect at (10, 5) on a page 256 wide, row 2 starts at (5 + 2) * 256 + 10
        // = 1802.
        for (int y = 0; y < place.rect.height; ++y)
            std::copy_n(d.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                        dst.begin() + static_cast<std::ptrdiff_t>(place.rect.y + y) * page.width() + place.rect.x);
        AtlasSprite s{jobs[j].name,     place.page,       place.rect, d.pivot, jobs[j].canvas.pixelsPerUnit,
                      frameOf[j].first, frameOf[j].second};
        s.offsetX = d.onCanvas.x;
        s.offsetY = d.onCanvas.y;
        s.canvasWidth = d.canvasWidth;
        s.canvasHeight = d.canvasHeight;
        s.canvasPivot = jobs[j].canvas.pivot;
        out.sprites.push_back(std::move(s));
    }
    for (auto& page : out.pages) {
        page->apply();
        page->setPackAfterUpload(true);  // nothing writes to an art page once it is built
    }
    return out;
}

namespace {

// The latest build of each atlas in this process, by atlas name: its key and what it gave. Pages
// are shared by every engine that takes them; nothing writes to an art page after it is built.
struct ProcessBuilds {
    std::mutex mutex;
    std::map<std::string, std::pair<std::uint64_t, BuiltAtlas>> byAtlas;
};

ProcessBuilds& processBuilds() {
    static ProcessBuilds builds;
    return builds;
}

}  // namespace

ArtLibrary::ArtLibrary(fs::path contentDir, fs::path cacheDir)
    : contentDir_(std::move(contentDir)), cache_(std::move(cacheDir)) {}

namespace {

// Binary mode keeps the bytes as stored, so line-ending translation cannot change the key. An
// empty file gives an empty string; a failed open gives nullopt.
std::optional<std::string> readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

const std::vector<AtlasFile>& ArtLibrary::files() const {
    // A flag, not an empty list, marks the scan as done, so a folder without atlases is not
    // scanned again. Files added later go unnoticed by this object.
    if (!filesFound_) {
        files_ = findAtlasFiles(contentDir_);
        filesFound_ = true;
    }
    return files_;
}

std::optional<BuiltAtlas> ArtLibrary::loadAtlas(std::string_view name, ContentErrors& errors) {
    const auto& all = files();
    const auto file = std::find_if(all.begin(), all.end(), [&](const AtlasFile& f) { return f.atlas == name; });
    if (file == all.end()) {
        errors.push_back({(contentDir_ / kArtFolder).string(), "", "no atlas named '" + std::string(name) + "'"});
        return std::nullopt;
    }
    const std::optional<std::string> text = readText(file->path);
    if (!text) {
        errors.push_back({file->path.string(), "", "cannot open the file"});
        return std::nullopt;
    }
    const std::uint64_t key = ArtCache::key(file->atlas, *text);
    if (keepInProcess_) {
        ProcessBuilds& kept = processBuilds();
        // Held for the lookup and the copy of the result, not while drawing. Two threads that both
        // miss therefore both build, and the last to store wins.
        std::lock_guard lock(kept.mutex);
        if (auto it = kept.byAtlas.find(file->atlas); it != kept.byAtlas.end() && it->second.first == key) {
            ++stats_.fromProcess;
            return it->second.second;
        }
    }
    BuiltAtlas atlas;
    bool clean = true;
    if (auto cached = cache_.load(key, file->atlas)) {
        atlas = std::move(*cached);
        ++stats_.fromCache;
    } else {
        // Kept apart from errors, which may already hold other atlases' mistakes: testing that
        // list would keep a faultless build out of the caches.
        ContentErrors own;
        const AtlasDefinition definition = parseAtlas(*text, file->atlas, file->path.string(), own);
        atlas = buildAtlas(definition, own);
        ++stats_.built;
        clean = own.empty();
        if (clean) cache_.store(key, atlas);
        errors.insert(errors.end(), own.begin(), own.end());
    }
    // Like the disk cache, the process keeps only builds without mistakes, which are then
    // reported by every load.
    if (keepInProcess_ && clean) {
        ProcessBuilds& kept = processBuilds();
        std::lock_guard lock(kept.mutex);
        kept.byAtlas[file->atlas] = {key, atlas};
    }
    return atlas;
}

bool ArtLibrary::load(ContentErrors& errors) {
    atlases_.clear();
    stats_ = {};
    // The caller's list may already have entries, so success means it did not grow: 3 before and 3
    // after gives true.
    const std::size_t before = errors.size();
    for (const AtlasFile& file : files())
        if (auto atlas = loadAtlas(file.atlas, errors)) atlases_.push_back(std::move(*atlas));
    pruneCache();
    return errors.size() == before;
}

void ArtLibrary::pruneCache() const {
    if (!cache_.enabled()) return;
    std::vector<std::uint64_t> keys;
    // Keys are made as in loadAtlas, so builds just stored stay. An edited definition has a new
    // key and its old build goes; an unreadable file adds no key.
    for (const AtlasFile& file : files())
        if (const auto text = readText(file.path)) keys.push_back(ArtCache::key(file.atlas, *text));
    cache_.prune(keys);
}

std::vector<SpritePtr> spritesOf(const BuiltAtlas& atlas) {
    std::vector<SpritePtr> out;
    out.reserve(atlas.sprites.size());
    for (const AtlasSprite& s : atlas.sprites)
        out.push_back(
            makeSprite(atlas.pages[static_cast<std::size_t>(s.page)], s.rect, s.pivot, s.pixelsPerUnit, s.name));
    return out;
}

int ArtLibrary::addTo(SpriteLibrary& library) const {
    int added = 0;
    for (const BuiltAtlas& atlas : atlases_)
        for (SpritePtr& s : spritesOf(atlas)) {
            library.add(std::move(s));
            ++added;
        }
    return added;
}

fs::path artCacheDir(const Engine& engine) {
    const fs::path folder = engine.cacheDir();
    // Appending to an empty path would give a relative "art-cache" in the working directory, so
    // empty stays empty and turns the disk cache off.
    return folder.empty() ? fs::path() : folder / "art-cache";
}

}  // namespace art

bool loadArt(Engine& engine, ContentErrors& errors) {
    art::ArtLibrary library(engine.content().root(), art::artCacheDir(engine));
    library.keepInProcess(true);
    const bool ok = library.load(errors);
    // Runs even after mistakes. The sprites share ownership of their pages, so they outlast this
    // local library.
    library.addTo(engine.service<SpriteLibrary>());
    return ok;
}

}  // namespace engine
