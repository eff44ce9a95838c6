#pragma once
// The player's persistent settings (progress, the sound and music switches): a handful of named
// ints and strings kept in one small file in the user's data folder.
//
// The game writes these rarely, so every change is written to disk at once and nothing is lost when
// the app is killed. Each write replaces the file atomically and keeps the previous good file as a
// backup, so a crash or power cut mid-write, a full disk or a damaged file can cost at most the last
// change, never the whole set.
//
// Changes that only make sense together (a new game wipes the progress and stores the first level)
// go through update(): the setters inside it write nothing and the whole group is one save at its
// end, so a kill leaves either every old value or every new one, never a mix.
//
// The folder is locked (flock on settings.lock in it) from the open, or from the first save when
// the folder did not exist yet, to the store's end; the kernel drops the lock when the process
// dies. A second copy of the game on the same folder reads the values, warns once in the log and
// never writes: its saves return false and its changes stay in its memory. Stores of one process
// share the lock (the game opens one; tests open several). The browser build takes no lock: each
// tab's files live in its own memory and are copied to IndexedDB whole, so two tabs open at once
// are a known limit (the last copy wins). A file system without locks saves unguarded (one warning).
//
// Ints and strings live in two separate name spaces: setInt("x") and setString("x") are two values,
// getInt only sees ints and getString only strings. hasKey and deleteKey look at both.
// Names and string values are UTF-8; invalid byte sequences are stored (and read back) as U+FFFD.
//
// Not thread-safe.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    /// The steps of a save, in order; a crash point stops the save right after that step.
    enum class SaveStep {
        TempHalfWritten,    ///< half of the new file is in settings.json.tmp
        TempWritten,        ///< the whole new file is in settings.json.tmp, not yet synced
        TempSynced,         ///< settings.json.tmp is complete and on disk
        BackupRotated,      ///< the old settings.json has been renamed to settings.json.bak
        BeforeFinalRename,  ///< the folder has been synced; settings.json.tmp is about to become settings.json
        FinalRenamed,       ///< settings.json is the new file; the folder is not synced yet
    };

    /// Opens the store kept in `folder` (created on first write) and reads the newest valid copy.
    /// Damaged files are reported through engine::log; never throws.
    explicit SettingsStore(std::filesystem::path folder);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    SettingsStore(SettingsStore&&) = default;
    SettingsStore& operator=(SettingsStore&&) = default;

    /// The int stored under `key`, or 0 when it was never written (a string of that name does not count).
    int getInt(std::string_view key) const;
    /// The string stored under `key`, or "" when it was never written (an int of that name does not count).
    std::string getString(std::string_view key) const;
    /// True when an int or a string is stored under `key`.
    bool hasKey(std::string_view key) const;

    /// Stores `value` and saves at once; setting the value a key already holds writes nothing.
    void setInt(std::string_view key, int value);
    /// Stores `value` and saves at once; setting the value a key already holds writes nothing.
    void setString(std::string_view key, std::string value);
    /// Removes both the int and the string named `key` and saves at once; a missing key writes nothing.
    void deleteKey(std::string_view key);
    /// Removes every value and saves the empty store at once (the backup keeps the previous set).
    void deleteAll();

    /// Runs `change` on this store and saves what it changed once, at the end: setters and save()
    /// inside it write nothing, so the disk holds the whole old set until the whole new set replaces
    /// it. Inside another update() it joins the outer one, which makes the single save. If `change`
    /// throws, this call's changes are undone in memory, nothing is written, and the exception
    /// propagates (an outer update that catches it goes on with its own changes).
    /// Returns the save's result: true when it wrote or nothing needed writing, and inside an outer
    /// update (which returns the real result).
    bool update(const std::function<void(SettingsStore&)>& change);

    /// Writes the store now (also called when the app goes to the background). Returns false if the write failed
    /// (logged once). A failed write keeps the values in memory; the next mutating call or save() tries again. Inside
    /// update() it writes nothing and returns true: the update's end writes. In a copy of the game that found the
    /// folder locked by another, it writes nothing and returns false.
    bool save();

    /// False when another process held the folder's lock, so this store never writes.
    bool canSave() const { return lockState_ != LockState::Elsewhere; }

    /// The folder given at construction; lives as long as the store.
    const std::filesystem::path& folder() const { return folder_; }

    /// Tests only: makes every following save stop right after `step` as if the process died there
    /// (files are left as they are and save() returns false). std::nullopt turns it off.
    void setCrashPointForTesting(std::optional<SaveStep> step) { crashPoint_ = step; }
    /// Tests only: the process "dies" right after `step` of the `nth` save from now (1: the next one):
    /// that save stops there as above, and no later save writes anything (each returns false), as
    /// nothing would run after a kill. So a test can end a group of writes between any two steps.
    /// Every call brings a dead store back to life first; std::nullopt only does that.
    void setDeathPointForTesting(std::optional<SaveStep> step, int nth = 1) {
        dead_ = false;
        deathPoint_ = step;
        savesBeforeDeath_ = nth - 1;
    }

private:
    using IntMap = std::map<std::string, int, std::less<>>;
    using StringMap = std::map<std::string, std::string, std::less<>>;

    struct FolderLock;

    void load();
    bool saveIfChanged(bool changed);
    bool write();
    enum class LockState { None, Held, Unguarded, Elsewhere };
    /// Takes the folder's lock unless this store has it or lost it to another process (logged once).
    /// Returns 0 when this store may write, else the errno of the failed attempt (EWOULDBLOCK: the
    /// other process).
    int lockFolder();
    bool fail(std::string_view what, int err);
    bool failWithErrno(const char* what, const std::filesystem::path* path = nullptr);

    std::filesystem::path folder_;
    IntMap ints_;
    StringMap strings_;
    std::uint64_t generation_ = 0;           // the highest generation seen on disk or written by us
    bool mainIsGood_ = false;                // settings.json holds a valid copy, so it may become the backup
    bool tempIsNewest_ = false;              // the values came from settings.json.tmp, which the next save reuses
    bool unsaved_ = false;                   // memory holds changes that are not on disk
    bool failureReported_ = false;           // a save failure was logged; cleared by the next good save
    int updateDepth_ = 0;                    // update() calls under way; saves wait for the outermost
    std::shared_ptr<FolderLock> lock_;       // held (alone or with other stores of this process) once taken
    LockState lockState_ = LockState::None;  // Unguarded: the file system has no locks
    std::optional<SaveStep> crashPoint_;
    std::optional<SaveStep> deathPoint_;
    int savesBeforeDeath_ = 0;
    bool dead_ = false;  // a simulated death happened: nothing more is written
};

}  // namespace engine
