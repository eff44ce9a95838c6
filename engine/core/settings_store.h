#pragma once
// The player's persistent settings (progress, the sound and music switches): a handful of named
// ints and strings kept in one small file in the user's data folder.
//
// The game writes these rarely, so every change is written to disk at once and nothing is lost when
// the app is killed. Each write replaces the file atomically and keeps the previous good file as a
// backup, so a crash or power cut mid-write, a full disk or a damaged file can cost at most the last
// change, never the whole set.
//
// Ints and strings live in two separate name spaces: setInt("x") and setString("x") are two values,
// getInt only sees ints and getString only strings. hasKey and deleteKey look at both.
// Names and string values are UTF-8; invalid byte sequences are stored (and read back) as U+FFFD.
//
// One store per folder and per process; not thread-safe.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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

    /// Writes the store now (also called when the app goes to the background). Returns false if the write failed (logged once).
    /// A failed write keeps the values in memory; the next mutating call or save() tries again.
    bool save();

    /// The folder given at construction; lives as long as the store.
    const std::filesystem::path& folder() const { return folder_; }

    /// Tests only: makes every following save stop right after `step` as if the process died there
    /// (files are left as they are and save() returns false). std::nullopt turns it off.
    void setCrashPointForTesting(std::optional<SaveStep> step) { crashPoint_ = step; }

private:
    using IntMap = std::map<std::string, int, std::less<>>;
    using StringMap = std::map<std::string, std::string, std::less<>>;

    void load();
    bool saveIfChanged(bool changed);
    bool crashesAfter(SaveStep step) const { return crashPoint_ == step; }
    bool fail(std::string_view what, int err);
    bool failWithErrno(const char* what, const std::filesystem::path* path = nullptr);

    std::filesystem::path folder_;
    IntMap ints_;
    StringMap strings_;
    std::uint64_t generation_ = 0;     // the highest generation seen on disk or written by us
    bool mainIsGood_ = false;          // settings.json holds a valid copy, so it may become the backup
    bool unsaved_ = false;             // memory holds changes that are not on disk
    bool failureReported_ = false;     // a save failure was logged; cleared by the next good save
    std::optional<SaveStep> crashPoint_;
};

}  // namespace engine
