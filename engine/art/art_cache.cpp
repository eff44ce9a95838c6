/*
 * Keeps built atlases on disk, one binary file per key, so that art need not be drawn again while
 * its definition stays the same. A key is hashed from the rasterizer version, atlas name and
 * definition text, and it also picks the file name. Storing writes a header, page sizes, sprites,
 * animations, the coded pixels of the pages and last a checksum over everything before it. Loading
 * reads these back in exactly that order, so a change to one side must be made to the other. Any
 * mismatch on loading gives no atlas rather than a partial one.
 */
#include "engine/art/art_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <system_error>

#include "engine/art/art_definition.h"
#include "engine/core/cache_files.h"
#include "engine/core/file_write.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/render/pixel_runs.h"

namespace engine::art {

namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> kMagic = {'D', 'G', 'A', 'R', 'T', '2', '\0', '\0'};
// Limits the sides of a sprite's canvas in load as well as those of a page.
constexpr std::uint32_t kMaxPageSide = 4096;
constexpr std::uint32_t kMaxCount = 1u << 16;  // pages, sprites or animations: far more than any atlas

// Builds the whole file in memory, which lets the checksum be taken over the finished bytes and
// the file be written in one go.
class Writer {
public:
    // Copies the value as it lies in memory, in the machine's own byte order, so T must be a plain
    // type without pointers. The width of T is part of the file format.
    template <class T>
    void put(const T& v) {
        const auto* p = reinterpret_cast<const char*>(&v);
        bytes_.insert(bytes_.end(), p, p + sizeof(T));
    }
    // A 32-bit length and then the characters, with no terminator: "Run" takes 4 + 3 = 7 bytes.
    void text(const std::string& s) {
        put(static_cast<std::uint32_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    void words(const std::vector<std::uint32_t>& w) {
        const auto* p = reinterpret_cast<const char*>(w.data());
        bytes_.insert(bytes_.end(), p, p + w.size() * sizeof(std::uint32_t));
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// Reads what Writer wrote, front to back. It holds a reference to the bytes, which must outlive
// it. pos_ never passes end_, so the unsigned difference end_ - pos_ cannot wrap, and a read that
// would go beyond the end returns false.
class Reader {
public:
    Reader(const std::string& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
    template <class T>
    bool get(T& v) {
        if (end_ - pos_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    // The length is checked against both the caller's limit and the bytes left before anything is
    // copied, so a bad length cannot cause a huge allocation.
    bool text(std::string& s, std::uint32_t most) {
        std::uint32_t n = 0;
        if (!get(n) || n > most || end_ - pos_ < n) return false;
        s.assign(bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    /// The pixels of a page coded as pixel_runs.h has them, into `out`; their words are kept in
    /// `runs` too, so that the page need not be coded again when it is packed.
    bool runs(std::vector<std::uint32_t>& out, std::vector<std::uint32_t>& runs) {
        const auto rest = std::as_bytes(std::span(bytes_.data() + pos_, end_ - pos_));
        // The coded data carries no length of its own in the file; the decoder reports how many
        // bytes it used, and the next page starts there. Zero counts as failure, and the count
        // must be whole 32-bit words because the runs are kept as such.
        const std::size_t used = decodeRuns(rest, out);
        if (used == 0 || used % sizeof(std::uint32_t) != 0) return false;
        runs.resize(used / sizeof(std::uint32_t));
        std::memcpy(runs.data(), bytes_.data() + pos_, used);
        pos_ += used;
        return true;
    }
    bool done() const { return pos_ == end_; }

private:
    const std::string& bytes_;
    std::size_t end_;
    std::size_t pos_ = 0;
};

bool finite(float v) { return std::isfinite(v); }

}  // namespace

ArtCache::ArtCache(fs::path folder) : folder_(std::move(folder)) {}

// The hash of the head is passed on to the hash of the definition, so both shape the result.
// Raising kRasterizerVersion changes the head of every key, and files stored before are then no
// longer looked up.
std::uint64_t ArtCache::key(std::string_view atlas, std::string_view definition) {
    const std::string head = "art " + std::to_string(kRasterizerVersion) + "\n" + std::string(atlas) + "\n";
    return fnv1a64(definition.data(), definition.size(), fnv1a64(head.data(), head.size()));
}

fs::path ArtCache::fileFor(std::uint64_t key) const { return cacheFileFor(folder_, key, ".art"); }

std::optional<BuiltAtlas> ArtCache::load(std::uint64_t key, const std::string& atlasName) const {
    if (!enabled()) return std::nullopt;
    // Opened at its end so that tellg gives the size; the seek below goes back to the start for
    // reading.
    std::ifstream in(fileFor(key), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > (std::streamoff{1} << 31)) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return std::nullopt;
    // The least a file can hold is the magic, the key and the checksum: 8 + 8 + 8 = 24 bytes. This
    // also keeps the subtraction below from wrapping.
    if (bytes.size() < kMagic.size() + 2 * sizeof(std::uint64_t)) return std::nullopt;
    const std::size_t body = bytes.size() - sizeof(std::uint64_t);
    std::uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + body, sizeof checksum);
    if (fnv1a64(bytes.data(), body) != checksum) return std::nullopt;

    // The reader ends where the checksum starts, so no field can be read from it.
    Reader r(bytes, body);
    std::array<char, 8> magic{};
    std::uint64_t storedKey = 0;
    std::uint32_t pageCount = 0, spriteCount = 0, animationCount = 0;
    std::string name;
    // The stored key and, below, the atlas name are compared too: a file under the wrong name, or
    // two atlases whose keys collide, must not yield the wrong art.
    if (!r.get(magic) || magic != kMagic || !r.get(storedKey) || storedKey != key) return std::nullopt;
    if (!r.text(name, 4096) || name != atlasName) return std::nullopt;
    if (!r.get(pageCount) || !r.get(spriteCount) || !r.get(animationCount) || pageCount > kMaxCount ||
        spriteCount > kMaxCount || animationCount > kMaxCount)
        return std::nullopt;

    BuiltAtlas atlas;
    atlas.name = atlasName;
    // All page sizes come before the sprites, since each sprite's rectangle is checked against its
    // page. The limit on the count keeps this allocation small.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sizes(pageCount);
    for (auto& [w, h] : sizes)
        if (!r.get(w) || !r.get(h) || w < 1 || h < 1 || w > kMaxPageSide || h > kMaxPageSide) return std::nullopt;
    const std::string prefix = atlasName + "/";
    for (std::uint32_t i = 0; i < spriteCount; ++i) {
        AtlasSprite s;
        std::int32_t page = 0, frame = 0;
        // For an atlas "Player" the name must start with "Player/" and have at least one more
        // character.
        if (!r.text(s.name, 4096) || !s.name.starts_with(prefix) || s.name.size() == prefix.size()) return std::nullopt;
        if (!r.text(s.animation, 4096) || !r.get(page) || !r.get(frame) || !r.get(s.rect.x) || !r.get(s.rect.y) ||
            !r.get(s.rect.width) || !r.get(s.rect.height) || !r.get(s.pivot.x) || !r.get(s.pivot.y) ||
            !r.get(s.pixelsPerUnit) || !r.get(s.offsetX) || !r.get(s.offsetY) || !r.get(s.canvasWidth) ||
            !r.get(s.canvasHeight) || !r.get(s.canvasPivot.x) || !r.get(s.canvasPivot.y))
            return std::nullopt;
        if (page < 0 || static_cast<std::uint32_t>(page) >= pageCount) return std::nullopt;
        const auto [pw, ph] = sizes[static_cast<std::size_t>(page)];
        const PixelRect& q = s.rect;
        if (q.x < 0 || q.y < 0 || q.width < 1 || q.height < 1 || static_cast<std::uint32_t>(q.x + q.width) > pw ||
            static_cast<std::uint32_t>(q.y + q.height) > ph)
            return std::nullopt;
        // Written as !(x > 0) so that NaN is refused along with zero and negatives; infinity
        // passes that test and needs the finite check.
        if (!finite(s.pivot.x) || !finite(s.pivot.y) || !finite(s.canvasPivot.x) || !finite(s.canvasPivot.y) ||
            !(s.pixelsPerUnit > 0) || !finite(s.pixelsPerUnit))
            return std::nullopt;
        // The rectangle lies on its canvas; each side is checked alone so no sum can overflow.
        if (s.canvasWidth < 1 || s.canvasHeight < 1 || s.canvasWidth > static_cast<int>(kMaxPageSide) ||
            s.canvasHeight > static_cast<int>(kMaxPageSide) || s.offsetX < 0 || s.offsetY < 0 ||
            s.offsetX > s.canvasWidth - q.width || s.offsetY > s.canvasHeight - q.height)
            return std::nullopt;
        s.page = page;
        s.frame = frame;
        atlas.sprites.push_back(std::move(s));
    }
    for (std::uint32_t i = 0; i < animationCount; ++i) {
        AnimationInfo a;
        std::int32_t frames = 0;
        std::uint8_t loop = 0;
        if (!r.text(a.name, 4096) || !r.get(frames) || !r.get(a.length) || !r.get(loop) || frames < 1)
            return std::nullopt;
        a.frames = frames;
        a.loop = loop != 0;
        atlas.animations.push_back(std::move(a));
    }
    for (std::uint32_t p = 0; p < pageCount; ++p) {
        const auto [w, h] = sizes[p];
        auto texture = std::make_shared<Texture>(static_cast<int>(w), static_cast<int>(h),
                                                 "art:" + atlasName + "#" + std::to_string(p));
        std::vector<std::uint32_t> runs;
        if (!r.runs(texture->mutablePixels(), runs)) return std::nullopt;
        texture->apply();
        texture->adoptRuns(std::move(runs));
        texture->setPackAfterUpload(true);  // nothing writes to an art page once it is built
        atlas.pages.push_back(std::move(texture));
    }
    // Bytes left over before the checksum mean that the layout was not the one expected.
    if (!r.done()) return std::nullopt;
    return atlas;
}

bool ArtCache::store(std::uint64_t key, const BuiltAtlas& atlas) const {
    if (!enabled()) return false;
    const auto fail = [&](const std::string& what) {
        // The message is keyed by folder, not by atlas or cause, so many atlases failing in one
        // folder share one warning.
        log::once("art-cache:" + folder_.string(), log::Level::Warning,
                  "the art cache in " + folder_.string() + " cannot be written (" + what +
                      "); the art is drawn again at the next start");
        return false;
    };
    Writer w;
    w.put(kMagic);
    w.put(key);
    w.text(atlas.name);
    w.put(static_cast<std::uint32_t>(atlas.pages.size()));
    w.put(static_cast<std::uint32_t>(atlas.sprites.size()));
    w.put(static_cast<std::uint32_t>(atlas.animations.size()));
    for (const auto& page : atlas.pages) {
        w.put(static_cast<std::uint32_t>(page->width()));
        w.put(static_cast<std::uint32_t>(page->height()));
    }
    for (const AtlasSprite& s : atlas.sprites) {
        w.text(s.name);
        w.text(s.animation);
        // Cast to the fixed widths that load reads; the members put without a cast are read back
        // into the same members, so their widths agree.
        w.put(static_cast<std::int32_t>(s.page));
        w.put(static_cast<std::int32_t>(s.frame));
        w.put(s.rect.x);
        w.put(s.rect.y);
        w.put(s.rect.width);
        w.put(s.rect.height);
        w.put(s.pivot.x);
        w.put(s.pivot.y);
        w.put(s.pixelsPerUnit);
        w.put(s.offsetX);
        w.put(s.offsetY);
        w.put(s.canvasWidth);
        w.put(s.canvasHeight);
        w.put(s.canvasPivot.x);
        w.put(s.canvasPivot.y);
    }
    for (const AnimationInfo& a : atlas.animations) {
        w.text(a.name);
        w.put(static_cast<std::int32_t>(a.frames));
        w.put(a.length);
        w.put(static_cast<std::uint8_t>(a.loop ? 1 : 0));
    }
    for (const auto& page : atlas.pages) {
        std::vector<std::uint32_t> runs;
        encodeRuns(page->pixels(), runs);
        w.words(runs);
    }
    // The checksum is computed before put appends it, so it covers all the bytes but its own, the
    // same range that load hashes.
    w.put(fnv1a64(w.bytes().data(), w.bytes().size()));

    std::error_code ec;
    // A folder that exists already is no error here.
    fs::create_directories(folder_, ec);
    if (ec) return fail(ec.message());
    const std::string error = writeFileAtomically(fileFor(key), std::as_bytes(std::span(w.bytes())));
    if (!error.empty()) return fail(error);
    return true;
}

void ArtCache::prune(const std::vector<std::uint64_t>& keep) const {
    if (enabled()) pruneCacheFiles(folder_, ".art", keep);
}

}  // namespace engine::art
