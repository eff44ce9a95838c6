#include "engine/core/settings_store.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.h"
#include "engine/core/log.h"
#include "engine/core/user_data.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#error "settings_store.cpp: the file layer (fsync, atomic rename) is only written for POSIX systems"
#endif

// File layout, e.g.
//   {
//     "checksum": "9f3c01aa",
//     "format": 1,
//     "generation": 12,
//     "ints": { "volume": 7 },
//     "strings": { "lastLevel": "caves_2" }
//   }
// The checksum is the CRC-32 of the other four fields written as compact JSON (nlohmann keeps object
// keys sorted, so that text is the same on every write and read). A truncated or edited file fails
// to parse or fails the checksum. Every save bumps the generation, so among settings.json, a
// leftover settings.json.tmp and settings.json.bak the newest valid one wins.

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr int kFormat = 1;
constexpr const char* kMainName = "settings.json";
constexpr const char* kTempName = "settings.json.tmp";
constexpr const char* kBackupName = "settings.json.bak";
constexpr const char* kLockName = "settings.lock";
// A settings file is a few KB; anything far bigger is not ours and is not worth reading into memory.
constexpr std::size_t kMaxFileBytes = 16u << 20;

std::uint32_t crc32(std::string_view bytes) {
    static constexpr auto kTable = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string hex32(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(v));
    return buf;
}

std::string errorText(int err) { return std::error_code(err, std::generic_category()).message(); }

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// nlohmann refuses to write invalid UTF-8 (it throws), so names and values are cleaned on the way
// in; that way what the game reads back before and after a restart is the same string.
std::string validUtf8(std::string_view s) {
    if (isAscii(s)) return std::string(s);
    const std::string quoted = json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
    return json::parse(quoted).get<std::string>();
}

// ---- POSIX file layer -------------------------------------------------------------------------

struct ReadResult {
    enum class Status { Missing, Read, Failed } status = Status::Missing;
    std::string bytes;
    std::string problem;  // for Failed
};

ReadResult readFile(const fs::path& path) {
    ReadResult r;
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return r;
        r.status = ReadResult::Status::Failed;
        r.problem = "cannot be opened (" + errorText(errno) + ")";
        return r;
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.status = ReadResult::Status::Failed;
            r.problem = "cannot be read (" + errorText(errno) + ")";
            break;
        }
        if (n == 0) {
            r.status = ReadResult::Status::Read;
            break;
        }
        if (r.bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
            r.status = ReadResult::Status::Failed;
            r.problem = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
            r.bytes.clear();
            break;
        }
        r.bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return r;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// fsync, again after a signal, then close; errno is fsync's when it failed.
int syncAndClose(int fd) {
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    const int err = errno;
    ::close(fd);
    errno = err;
    return rc;
}

// A file that a killed process wrote may still be only in the page cache.
bool syncFile(const fs::path& path) {
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    return syncAndClose(fd) == 0;
}

// A rename is only durable once the directory entry itself is on disk.
bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a directory at all; their renames are as durable as they get.
    return syncAndClose(fd) == 0 || errno == EINVAL;
}

// ---- Parsing ----------------------------------------------------------------------------------

struct Snapshot {
    std::uint64_t generation = 0;
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;
};

json payload(const Snapshot& s) {
    json ints = json::object();
    for (const auto& [k, v] : s.ints) ints[k] = v;
    json strings = json::object();
    for (const auto& [k, v] : s.strings) strings[k] = v;
    return json{
        {"format", kFormat}, {"generation", s.generation}, {"ints", std::move(ints)}, {"strings", std::move(strings)}};
}

std::string serialize(const Snapshot& s) {
    json doc = payload(s);
    doc["checksum"] = hex32(crc32(doc.dump()));
    return doc.dump(2) + "\n";
}

// Returns the snapshot, or nullopt with `problem` saying what is wrong in words for the log.
std::optional<Snapshot> parse(const std::string& bytes, std::string& problem) {
    if (bytes.empty()) {
        problem = "is empty";
        return std::nullopt;
    }
    // The bounded parser: a file nested too deep for the checksum's walk is damage like any other.
    json doc;
    if (JsonParseFailure failure; !parseJsonText(bytes, doc, failure, /*comments=*/false)) {
        problem = "is truncated or not valid JSON (" + failure.reason + ")";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("checksum") || !doc["checksum"].is_string()) {
        problem = "has no checksum";
        return std::nullopt;
    }
    const std::string stored = doc["checksum"].get<std::string>();
    doc.erase("checksum");
    if (stored != hex32(crc32(doc.dump()))) {
        problem = "fails its checksum (damaged or edited)";
        return std::nullopt;
    }
    // From here on the file is exactly what some version of the game wrote.
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || format->get<std::int64_t>() != kFormat) {
        problem = "has an unknown format version";
        return std::nullopt;
    }
    const auto generation = doc.find("generation");
    const auto ints = doc.find("ints");
    const auto strings = doc.find("strings");
    if (generation == doc.end() || !generation->is_number_unsigned() || ints == doc.end() || !ints->is_object() ||
        strings == doc.end() || !strings->is_object()) {
        problem = "is missing fields";
        return std::nullopt;
    }
    Snapshot s;
    s.generation = generation->get<std::uint64_t>();
    for (const auto& [k, v] : ints->items()) {
        if (!v.is_number_integer() || v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX) {
            problem = "holds a non-int value for int \"" + k + "\"";
            return std::nullopt;
        }
        s.ints.emplace(k, v.get<int>());
    }
    for (const auto& [k, v] : strings->items()) {
        if (!v.is_string()) {
            problem = "holds a non-string value for string \"" + k + "\"";
            return std::nullopt;
        }
        s.strings.emplace(k, v.get<std::string>());
    }
    return s;
}

template <class Map>
auto findKey(Map& map, std::string_view key) {
    return isAscii(key) ? map.find(key) : map.find(validUtf8(key));
}

}  // namespace

// ---- The folder's lock ------------------------------------------------------------------------

// An exclusive flock on settings.lock, shared by every store of this process on that folder: flock
// is per open file, so a second open in the same process would be refused like another process.
// Closing the file (or the process dying) releases it.
struct SettingsStore::FolderLock {
    using Id = std::pair<dev_t, ino_t>;

    int fd = -1;
    Id id{};

    FolderLock(int fd, Id id) : fd(fd), id(id) {}
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() {
        Registry& r = registry();
        const std::lock_guard<std::mutex> guard(r.mutex);
        if (const auto it = r.held.find(id); it != r.held.end() && it->second.expired()) r.held.erase(it);
        ::close(fd);
    }

    // Returns the lock, or nullptr with `err` set (EWOULDBLOCK: another process holds it).
    static std::shared_ptr<FolderLock> take(const fs::path& file, int& err) {
        int fd;
        do fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            err = errno;
            return nullptr;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            err = errno;
            ::close(fd);
            return nullptr;
        }
        const Id id{st.st_dev, st.st_ino};
        Registry& r = registry();
        const std::lock_guard<std::mutex> guard(r.mutex);
        if (const auto it = r.held.find(id); it != r.held.end()) {
            if (std::shared_ptr<FolderLock> shared = it->second.lock()) {
                ::close(fd);
                return shared;
            }
        }
        int rc;
        do rc = ::flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            err = errno;
            ::close(fd);
            return nullptr;
        }
        auto lock = std::make_shared<FolderLock>(fd, id);
        r.held[id] = lock;
        return lock;
    }

private:
    struct Registry {
        std::mutex mutex;
        std::map<Id, std::weak_ptr<FolderLock>> held;
    };
    // Never destroyed: a store that outlives static destruction must still find it.
    static Registry& registry() {
        static Registry* r = new Registry;
        return *r;
    }
};

int SettingsStore::lockFolder() {
#if defined(__EMSCRIPTEN__)
    // One tab's file system lives in that tab's memory: no other process can reach it.
    return 0;
#else
    switch (lockState_) {
        case LockState::Held:
        case LockState::Unguarded: return 0;
        case LockState::Elsewhere: return EWOULDBLOCK;
        case LockState::None: break;
    }
    int err = 0;
    lock_ = FolderLock::take(folder_ / kLockName, err);
    if (lock_) {
        lockState_ = LockState::Held;
        return 0;
    }
    if (err == EWOULDBLOCK) {
        // Saving now would replace the other copy's newer values with these older ones.
        lockState_ = LockState::Elsewhere;
        log::warning("settings: " + folder_.string() +
                     " is in use by another copy of the game; this one reads the settings but does not save them");
        return err;
    }
    if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EINVAL) {
        // Some network and FUSE file systems have no locks; refusing to save there would lose more.
        lockState_ = LockState::Unguarded;
        log::warning("settings: cannot lock " + (folder_ / kLockName).string() + " (" + errorText(err) +
                     "); another copy of the game could overwrite these settings");
        return 0;
    }
    return err;  // the lock file cannot be made (yet): tried again at the next save
#endif
}

// ---- SettingsStore ----------------------------------------------------------------------------

SettingsStore::SettingsStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    // A folder that does not exist yet is locked by the first save, which creates it.
    std::error_code ec;
    if (fs::is_directory(folder_, ec)) lockFolder();
    try {
        load();
    } catch (const std::exception& e) {
        // Reading only throws when memory runs out; start empty rather than take the game down.
        ints_.clear();
        strings_.clear();
        mainIsGood_ = false;
        log::error(std::string("settings: cannot load ") + (folder_ / kMainName).string() + ": " + e.what());
    }
}

void SettingsStore::load() {
    struct Candidate {
        const char* name;
        ReadResult read;
        std::optional<Snapshot> snapshot;
        std::string problem;
    };
    std::array<Candidate, 3> copies{{{kMainName, {}, {}, {}}, {kTempName, {}, {}, {}}, {kBackupName, {}, {}, {}}}};

    Candidate* best = nullptr;
    for (Candidate& c : copies) {
        c.read = readFile(folder_ / c.name);
        if (c.read.status == ReadResult::Status::Failed) c.problem = c.read.problem;
        if (c.read.status == ReadResult::Status::Read) c.snapshot = parse(c.read.bytes, c.problem);
        if (!c.snapshot) continue;
        generation_ = std::max(generation_, c.snapshot->generation);
        // Ties go to the earlier entry: main, then temp, then backup.
        if (!best || c.snapshot->generation > best->snapshot->generation) best = &c;
    }

    Candidate& main = copies[0];
    mainIsGood_ = main.snapshot.has_value();
    tempIsNewest_ = best == &copies[1];
    if (best) {
        ints_ = std::move(best->snapshot->ints);
        strings_ = std::move(best->snapshot->strings);
    }

    const std::string mainPath = (folder_ / kMainName).string();
    const bool mainDamaged = main.read.status != ReadResult::Status::Missing && !main.snapshot;
    if (mainDamaged) {
        // One line per open says what broke and what the game now runs with.
        std::string text = "settings: " + mainPath + " " + main.problem + "; ";
        if (best) {
            text += "using " + (folder_ / best->name).string() + " (generation " +
                    std::to_string(best->snapshot->generation) + ")";
        } else {
            text += "no valid copy left, starting with empty settings";
            const Candidate& backup = copies[2];
            if (backup.read.status != ReadResult::Status::Missing) text += " (the backup " + backup.problem + ")";
        }
        log::warning(text);
    } else if (best && best != &main) {
        // A save was cut short (crash, power cut). Not damage, so no warning for the player's log.
        log::info("settings: recovered " + (folder_ / best->name).string() + " from an interrupted save");
    }
}

int SettingsStore::getInt(std::string_view key) const {
    const auto it = findKey(ints_, key);
    return it == ints_.end() ? 0 : it->second;
}

std::string SettingsStore::getString(std::string_view key) const {
    const auto it = findKey(strings_, key);
    return it == strings_.end() ? std::string() : it->second;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return findKey(ints_, key) != ints_.end() || findKey(strings_, key) != strings_.end();
}

void SettingsStore::setInt(std::string_view key, int value) {
    const auto it = findKey(ints_, key);
    if (it != ints_.end()) {
        if (it->second == value) {
            saveIfChanged(false);
            return;
        }
        it->second = value;
    } else {
        ints_.emplace(validUtf8(key), value);
    }
    saveIfChanged(true);
}

void SettingsStore::setString(std::string_view key, std::string value) {
    value = validUtf8(value);
    const auto it = findKey(strings_, key);
    if (it != strings_.end()) {
        if (it->second == value) {
            saveIfChanged(false);
            return;
        }
        it->second = std::move(value);
    } else {
        strings_.emplace(validUtf8(key), std::move(value));
    }
    saveIfChanged(true);
}

void SettingsStore::deleteKey(std::string_view key) {
    bool changed = false;
    if (const auto it = findKey(ints_, key); it != ints_.end()) {
        ints_.erase(it);
        changed = true;
    }
    if (const auto it = findKey(strings_, key); it != strings_.end()) {
        strings_.erase(it);
        changed = true;
    }
    saveIfChanged(changed);
}

void SettingsStore::deleteAll() {
    ints_.clear();
    strings_.clear();
    // Always written, even when already empty: a reset must also replace damaged files on disk.
    saveIfChanged(true);
}

bool SettingsStore::update(const std::function<void(SettingsStore&)>& change) {
    IntMap ints = ints_;
    StringMap strings = strings_;
    const bool unsaved = unsaved_;
    ++updateDepth_;
    try {
        change(*this);
    } catch (...) {
        --updateDepth_;
        ints_ = std::move(ints);
        strings_ = std::move(strings);
        unsaved_ = unsaved;
        throw;
    }
    if (--updateDepth_ > 0) return true;
    return unsaved_ ? write() : true;
}

bool SettingsStore::saveIfChanged(bool changed) {
    if (changed) unsaved_ = true;
    // A no-op call still retries a save that failed before, so a full disk that frees up catches up.
    return unsaved_ ? save() : true;
}

bool SettingsStore::fail(std::string_view what, int err) {
    if (!failureReported_) {
        failureReported_ = true;
        log::error("settings: cannot save " + (folder_ / kMainName).string() + ": " + std::string(what) +
                   (err ? " (" + errorText(err) + ")" : std::string()));
    }
    return false;
}

bool SettingsStore::failWithErrno(const char* what, const std::filesystem::path* path) {
    const int err = errno;  // read before anything can allocate and overwrite it
    return fail(path ? std::string(what) + " " + path->string() : std::string(what), err);
}

bool SettingsStore::save() {
    unsaved_ = true;
    return updateDepth_ > 0 ? true : write();
}

bool SettingsStore::write() {
    if (dead_ || lockState_ == LockState::Elsewhere) return false;
    // Tests' simulated death: this save stops at the death point and nothing is written after it.
    bool dies = false;
    if (deathPoint_) {
        if (savesBeforeDeath_ == 0) dies = true;
        else --savesBeforeDeath_;
    }
    const auto crashesAfter = [&](SaveStep step) {
        if (dies && deathPoint_ == step) {
            dead_ = true;
            deathPoint_.reset();
            return true;
        }
        return crashPoint_ == step;
    };

    std::string text;
    try {
        Snapshot s;
        s.generation = generation_ + 1;
        s.ints = ints_;
        s.strings = strings_;
        text = serialize(s);
        // Counted even if this save fails half-way: a leftover temp file may carry this generation.
        generation_ = s.generation;
    } catch (const std::exception& e) {
        return fail(std::string("cannot encode the settings: ") + e.what(), 0);
    }

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return fail("cannot create the folder", ec.value());
    if (const int err = lockFolder()) {
        if (err == EWOULDBLOCK) return false;  // logged once by lockFolder
        return fail("cannot lock " + (folder_ / kLockName).string(), err);
    }

    const fs::path mainPath = folder_ / kMainName;
    const fs::path tempPath = folder_ / kTempName;
    const fs::path backupPath = folder_ / kBackupName;

    // 0. A copy recovered from the temp file is the newest one the game has run with; it takes the
    //    main name before the temp file is reused, or a kill during this save would lose it.
    if (tempIsNewest_) {
        if (!syncFile(tempPath)) return failWithErrno("cannot sync", &tempPath);
        if (mainIsGood_ && ::rename(mainPath.c_str(), backupPath.c_str()) != 0 && errno != ENOENT)
            return failWithErrno("cannot keep the backup", &backupPath);
        if (::rename(tempPath.c_str(), mainPath.c_str()) != 0) return failWithErrno("cannot replace", &mainPath);
        mainIsGood_ = true;
        tempIsNewest_ = false;
        if (!syncFolder(folder_)) return failWithErrno("cannot sync the folder");
    }

    // 1. The new file goes to a temp file in the same folder (a rename is only atomic within one
    //    file system) and is on disk before anything else changes.
    int fd;
    do fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return failWithErrno("cannot create", &tempPath);
    const auto abandonTemp = [&] {
        const int err = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        return fail("cannot write " + tempPath.string(), err);
    };
    // A simulated crash skips every clean-up a dying process would skip; only the descriptor is closed.
    const std::size_t half = text.size() / 2;
    if (!writeAll(fd, text.data(), half)) return abandonTemp();
    if (crashesAfter(SaveStep::TempHalfWritten)) {
        ::close(fd);
        return false;
    }
    if (!writeAll(fd, text.data() + half, text.size() - half)) return abandonTemp();
    if (crashesAfter(SaveStep::TempWritten)) {
        ::close(fd);
        return false;
    }
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) return abandonTemp();
    // close() can report a delayed write error (NFS), so it counts as much as fsync.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return fail("cannot write " + tempPath.string(), err);
    }
    if (crashesAfter(SaveStep::TempSynced)) return false;

    // 2. The current file becomes the backup, but only when it is known to be valid: a file that
    //    failed to load must never push a good backup out.
    if (mainIsGood_) {
        if (::rename(mainPath.c_str(), backupPath.c_str()) != 0 && errno != ENOENT)
            return failWithErrno("cannot keep the backup", &backupPath);
        mainIsGood_ = false;  // settings.json is gone until step 3
    }
    if (crashesAfter(SaveStep::BackupRotated)) return false;
    if (!syncFolder(folder_)) return failWithErrno("cannot sync the folder");
    if (crashesAfter(SaveStep::BeforeFinalRename)) return false;

    // 3. The new file takes the main name in one atomic step; a reader sees the old or the new file.
    if (::rename(tempPath.c_str(), mainPath.c_str()) != 0) return failWithErrno("cannot replace", &mainPath);
    mainIsGood_ = true;
    if (crashesAfter(SaveStep::FinalRenamed)) return false;
    if (!syncFolder(folder_)) return failWithErrno("cannot sync the folder");

    unsaved_ = false;
    failureReported_ = false;
    // In a browser the files above are only in memory until the host copies them out.
    persistFolder(folder_);
    return true;
}

}  // namespace engine
