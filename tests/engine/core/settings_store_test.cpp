/*
 * Drives a settings store against real files in a throwaway folder and checks what a later open
 * reads back. Most scenarios build a known history of a main file and its backup, then damage,
 * interrupt, block or compete for it, and reopen the folder with a new store to compare the values
 * with whole snapshots. Log lines are caught in memory, so a test can also count the warnings and
 * errors a player would have logged. The rivalry tests fork a child process and step it over
 * pipes, which fixes the order in which the two sides touch the folder. The last part checks how
 * the default data folder is chosen from environment variables.
 */
#include "engine/core/settings_store.h"
#include "engine/core/user_data.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::log::Level;
using Step = SettingsStore::SaveStep;

// The few values the game-like scenarios below play with.
struct Seen {
    // A whole snapshot is compared at once, so a mix of old and new values fails even when each
    // single value looks plausible. hasLives is kept beside lives because getInt() also gives 0
    // for a missing key, which would hide the difference between deleted and zero.
    int volume = 0;
    bool hasLives = false;
    int lives = 0;
    std::string name;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
        return os << "{volume " << s.volume << ", lives " << (s.hasLives ? std::to_string(s.lives) : "none")
                  << ", name \"" << s.name << "\"}";
    }
};

// Uses only the store's getters, so it shows the values in memory, saved or not. A missing name
// and an empty one both come out as "".
Seen seen(const SettingsStore& s) {
    return {s.getInt("volume"), s.hasKey("lives"), s.getInt("lives"), s.getString("name")};
}

// What writeHistory() leaves in settings.json.bak and settings.json.
const Seen kOlder{2, true, 3, ""};
// The name is what tells the two apart: writeHistory() sets it last, so the copy saved just before
// has volume and lives but no name.
const Seen kCurrent{2, true, 3, "Ann"};

// Gives the exact bytes, without newline translation. A file that cannot be opened reads as an
// empty string rather than failing.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement, and a
    // store opened next sees all the bytes.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// gtest names for the case tables: the row's name with spaces as underscores.
const auto testName = [](const auto& info) {
    // gtest does not accept spaces in the names of parameterized tests, while the tables use
    // readable names: "not json" becomes "not_json".
    std::string n = info.param.name;
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    // The process id keeps test processes running in parallel apart, and the counter separates the
    // tests within one process. The folder is removed but not created, because some tests need to
    // see whether the store makes it.
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("settings_store_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        previousSink_ = engine::log::setSink([this](Level level, std::string_view text) {
            // The text arrives as a view, so it is copied to outlive the call.
            lines_.push_back({level, std::string(text)});
        });
    }

    void TearDown() override {
        // The sink installed in SetUp() captures this fixture, so it has to be replaced before the
        // fixture is destroyed, or the next log line would write into a dead object. The removal
        // then takes an error code so that a failed cleanup does not throw.
        engine::log::setSink(std::move(previousSink_));
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Two saves: kOlder ends up as the backup and kCurrent as the main file.
    void writeHistory() {
        // Each setter saves by itself, so no save() is needed here, and the order of the three
        // calls decides what the backup holds. The store is gone when the helper returns, which
        // lets the test open the folder afresh.
        SettingsStore s(dir_);
        s.setInt("volume", 2);
        s.setInt("lives", 3);
        s.setString("name", "Ann");
        ASSERT_EQ(seen(s), kCurrent);
        ASSERT_TRUE(fs::exists(dir_ / "settings.json.bak"));
    }

    // The temporary store knows nothing of values held by another store object, so this shows just
    // what reached the disk. It ends with the expression.
    Seen reopen() const { return seen(SettingsStore(dir_)); }

    std::vector<std::string> linesAt(Level level) const {
        std::vector<std::string> out;
        for (const auto& l : lines_)
            if (l.level == level) out.push_back(l.text);
        return out;
    }

    struct Line {
        Level level;
        std::string text;
    };
    fs::path dir_;
    std::vector<Line> lines_;
    // Held from SetUp() to TearDown(), which moves it back into place.
    engine::log::Sink previousSink_;
};

TEST_F(SettingsStoreTest, FreshFolderReadsDefaultsSilentlyAndIsNotCreatedByReading) {
    SettingsStore s(dir_);
    EXPECT_EQ(s.getInt("volume"), 0);
    EXPECT_EQ(s.getString("name"), "");
    EXPECT_FALSE(s.hasKey("volume"));
    EXPECT_EQ(s.folder(), dir_);
    EXPECT_TRUE(lines_.empty());
    EXPECT_FALSE(fs::exists(dir_));
}

// A name can hold a number and a string side by side. hasKey() is true when either is there, a
// getter of the absent kind gives its default, and deleteKey() removes both.
TEST_F(SettingsStoreTest, IntAndStringOfOneNameAreSeparateValues) {
    SettingsStore s(dir_);
    s.setString("speed", "fast");
    EXPECT_EQ(s.getInt("speed"), 0);
    EXPECT_TRUE(s.hasKey("speed"));
    s.setInt("speed", 3);
    EXPECT_EQ(s.getString("speed"), "fast");
    EXPECT_EQ(s.getInt("speed"), 3);

    s.deleteKey("speed");
    EXPECT_FALSE(s.hasKey("speed"));
    EXPECT_EQ(s.getInt("speed"), 0);
    EXPECT_EQ(s.getString("speed"), "");
}

TEST_F(SettingsStoreTest, EveryChangeSurvivesReopeningWithoutAnExplicitSave) {
    using Value = std::variant<int, std::string>;
    // "both" appears twice, as 7 and as "seven", so neither kind may push out the other in the
    // file. The "nul" row passes its length of 3, since a string built from the plain literal
    // would stop at the zero byte after "a".
    const std::vector<std::pair<std::string, Value>> rows = {
        {"zero", 0},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"empty", std::string()},
        {"escapes", std::string("quote\" backslash\\ newline\n tab\t")},
        {"nul", std::string("a\0b", 3)},
        {"unicode", std::string("Gr\u00f6\u00dfe \u65e5\u672c")},
        {"both", 7},
        {"both", std::string("seven")},
        {"k\u00e9y", 11},
    };
    {
        // Scoped so that this store has ended before the next one opens. "removed" and "changed"
        // are each saved first and then altered, which checks that later changes replace what is
        // already on disk.
        SettingsStore s(dir_);
        s.setInt("removed", 1);
        s.setInt("changed", 1);
        for (const auto& [key, value] : rows) {
            if (const int* i = std::get_if<int>(&value)) s.setInt(key, *i);
            else s.setString(key, std::get<std::string>(value));
        }
        s.deleteKey("removed");
        s.setInt("changed", 2);
    }
    SettingsStore r(dir_);
    for (const auto& [key, value] : rows) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(r.hasKey(key));
        if (const int* i = std::get_if<int>(&value)) EXPECT_EQ(r.getInt(key), *i);
        else EXPECT_EQ(r.getString(key), std::get<std::string>(value));
    }
    EXPECT_FALSE(r.hasKey("removed"));
    EXPECT_EQ(r.getInt("changed"), 2);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(SettingsStoreTest, InvalidUtf8ReadsBackTheSameAfterReopening) {
    // 0xff never occurs in UTF-8, and the 0xc3 at the end of the value below starts a two-byte
    // character whose second byte is absent.
    const std::string key = "bad\xff";
    std::string before;
    {
        SettingsStore s(dir_);
        s.setString(key, "caf\xc3");
        ASSERT_TRUE(s.save());
        // Read back from the store instead of using the literal: the test does not ask for the
        // original bytes, only that the running game and the restarted one see the same non-empty
        // text.
        before = s.getString(key);
        EXPECT_FALSE(before.empty());
    }
    EXPECT_EQ(SettingsStore(dir_).getString(key), before);
}

TEST_F(SettingsStoreTest, DeleteAllIsNotUndoneByTheBackup) {
    writeHistory();
    // The backup still holds values at this point. If a valid but empty main file were taken for a
    // missing one, the next open would fall back and bring the deleted values back.
    SettingsStore(dir_).deleteAll();
    SettingsStore r(dir_);
    EXPECT_EQ(seen(r), Seen{});
    EXPECT_FALSE(r.hasKey("volume"));
    EXPECT_TRUE(linesAt(Level::Warning).empty());
}

// ---- Crash in the middle of a save ------------------------------------------------------------

struct CrashPoint {
    const char* name;
    Step step;
    friend std::ostream& operator<<(std::ostream& os, const CrashPoint& c) { return os << c.name; }
};

// Serves both as the parameter list and as the inner loop of the test with two kills, which
// therefore covers 6 x 6 = 36 pairs of steps.
const CrashPoint kCrashPoints[] = {
    {"TempHalfWritten", Step::TempHalfWritten},
    {"TempWritten", Step::TempWritten},
    {"TempSynced", Step::TempSynced},
    {"BackupRotated", Step::BackupRotated},
    {"BeforeFinalRename", Step::BeforeFinalRename},
    {"FinalRenamed", Step::FinalRenamed},
};

class SettingsCrashTest : public SettingsStoreTest, public ::testing::WithParamInterface<CrashPoint> {};

TEST_P(SettingsCrashTest, ReopeningSeesTheOldOrTheNewValuesExactly) {
    writeHistory();
    Seen fresh;
    {
        SettingsStore s(dir_);
        // Three changes pile up in memory while each save dies at its first step (the store lives on,
        // as after a failed write), so that a mix of old and new files would show.
        s.setCrashPointForTesting(Step::TempHalfWritten);
        s.setInt("volume", 9);
        s.deleteKey("lives");
        s.setString("name", "Bea");
        // Taken from memory after the failed saves: volume 9, no lives, "Bea". Failed saves must
        // not lose the changes, and the save below has to write all three together.
        fresh = seen(s);
        s.setCrashPointForTesting(GetParam().step);
        // False is expected at every step in the table, even FinalRenamed, so the result alone
        // does not tell which set is on disk. That is why either whole set is accepted below,
        // while something like volume 9 with the name "Ann" is not.
        EXPECT_FALSE(s.save());
    }

    const Seen after = reopen();
    EXPECT_TRUE(after == kCurrent || after == fresh) << "reopened " << after;
    // An interrupted save is not damage: nothing to warn the player about.
    EXPECT_TRUE(linesAt(Level::Warning).empty());

    // The restarted game goes on saving from whatever the crash left behind.
    {
        SettingsStore r(dir_);
        r.setInt("difficulty", 2);
        EXPECT_TRUE(r.save());
    }
    EXPECT_EQ(SettingsStore(dir_).getInt("difficulty"), 2);
}

TEST_P(SettingsCrashTest, AKillInAGroupOfChangesLeavesTheWholeOldOrTheWholeNewSet) {
    const Seen fresh{9, false, 0, "Bea"};
    // The group is three changes, so a kill after this step of any of up to three writes.
    for (int nth = 1; nth <= 3; ++nth) {
        // If the three changes were saved one by one, a kill between the second and third save
        // would leave volume 9 with an empty name, which matches neither set. Counting through the
        // writes would bring that out.
        SCOPED_TRACE("killed in write " + std::to_string(nth));
        // Each round starts from the same two files, so what an earlier round left cannot affect
        // this one.
        fs::remove_all(dir_);
        writeHistory();
        {
            SettingsStore s(dir_);
            s.setDeathPointForTesting(GetParam().step, nth);
            s.update([](SettingsStore& st) {
                st.deleteAll();
                st.setInt("volume", 9);
                st.setString("name", "Bea");
            });
        }
        const Seen after = reopen();
        EXPECT_TRUE(after == kCurrent || after == fresh) << "reopened " << after;
    }
}

// Once a start has read a set of values, a later crash must not take the player back behind it.
// The first group leaves lives alone, so a start may find {2, 3, "Ann"} or {9, 3, "Bea"}. If it
// found the latter, the second kill may leave that or the same with 5 lives, but never "Ann"
// again.
TEST_P(SettingsCrashTest, WhatAnOpenFoundOutlivesAKillInTheNextSave) {
    // A kill after this step, a start on whatever it left, and a kill in that start's first save.
    for (const CrashPoint& second : kCrashPoints) {
        SCOPED_TRACE(std::string("then killed after ") + second.name);
        fs::remove_all(dir_);
        writeHistory();
        {
            SettingsStore s(dir_);
            s.setDeathPointForTesting(GetParam().step);
            s.update([](SettingsStore& st) {
                st.setInt("volume", 9);
                st.setString("name", "Bea");
            });
        }
        Seen found;
        {
            SettingsStore s(dir_);
            found = seen(s);
            s.setDeathPointForTesting(second.step);
            s.setInt("lives", 5);
        }
        // What the second save would write: the found values with only lives changed, so the
        // expectation follows whichever set the start happened to read.
        Seen newer = found;
        newer.hasLives = true;
        newer.lives = 5;
        const Seen after = reopen();
        EXPECT_TRUE(after == found || after == newer) << "the start found " << found << ", reopened " << after;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SettingsCrashTest, ::testing::ValuesIn(kCrashPoints), testName);

// ---- A group of changes ---------------------------------------------------------------------

std::uint64_t generationOnDisk(const fs::path& dir) {
    // The number goes up by one with each save that is written, so the difference between two
    // readings counts saves. A file that is absent or not JSON makes the parse throw and fails the
    // test.
    return nlohmann::json::parse(readBytes(dir / "settings.json"))["generation"].get<std::uint64_t>();
}

TEST_F(SettingsStoreTest, AnUpdateWritesItsWholeGroupOnceAtItsEnd) {
    writeHistory();
    const std::string before = readBytes(dir_ / "settings.json");
    const std::uint64_t generation = generationOnDisk(dir_);
    SettingsStore s(dir_);
    bool inner = false;
    EXPECT_TRUE(s.update([&](SettingsStore& st) {
        st.deleteAll();
        st.setInt("volume", 9);
        // A nested update joins the outer group: it reports success, but neither its end nor the
        // save() inside it writes. The same goes for the save() in the outer group below.
        inner = st.update([](SettingsStore& in) {
            in.setString("name", "Bea");
            in.save();
        });
        EXPECT_TRUE(st.save());
        EXPECT_EQ(readBytes(dir_ / "settings.json"), before) << "nothing reaches the disk inside the group";
        EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));
        EXPECT_EQ(seen(st), (Seen{9, false, 0, "Bea"})) << "but the store reads its new values at once";
    }));
    EXPECT_TRUE(inner);
    EXPECT_EQ(generationOnDisk(dir_), generation + 1) << "one save for the whole group, nested one included";
    EXPECT_EQ(reopen(), (Seen{9, false, 0, "Bea"}));

    // Volume is already 9 here, so setting it again is no change and the generation stays where it
    // was.
    EXPECT_TRUE(s.update([](SettingsStore& st) { st.setInt("volume", 9); }));
    EXPECT_EQ(generationOnDisk(dir_), generation + 1) << "a group that changes nothing writes nothing";
}

TEST_F(SettingsStoreTest, AThrowingUpdateUndoesItsOwnChangesAndWritesNothing) {
    writeHistory();
    const std::string before = readBytes(dir_ / "settings.json");
    SettingsStore s(dir_);
    EXPECT_THROW(s.update([](SettingsStore& st) {
        st.deleteAll();
        st.setInt("volume", 9);
        throw std::runtime_error("half-way");
    }),
                 std::runtime_error);
    EXPECT_EQ(seen(s), kCurrent);
    EXPECT_EQ(readBytes(dir_ / "settings.json"), before);

    // A nested group that throws is undone alone; the outer group keeps and writes its own changes.
    EXPECT_TRUE(s.update([](SettingsStore& st) {
        st.setInt("volume", 5);
        // The exception is caught inside the outer function, so the outer update ends normally and
        // returns true. Lives comes back as 3 in memory before the outer group is written, giving
        // {5, 3, "Ann"} on disk.
        EXPECT_THROW(st.update([](SettingsStore& in) {
            in.deleteKey("lives");
            throw std::runtime_error("inner");
        }),
                     std::runtime_error);
    }));
    EXPECT_EQ(reopen(), (Seen{5, true, 3, "Ann"}));
}

// ---- Damaged main file ------------------------------------------------------------------------

struct Damage {
    const char* name;
    // Takes the bytes of a good main file and gives the bytes to put in its place. Rows that
    // replace the content outright ignore the argument.
    std::function<std::string(const std::string& good)> apply;
    friend std::ostream& operator<<(std::ostream& os, const Damage& d) { return os << d.name; }
};

const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"not json", [](const std::string&) { return std::string("\x7f\x45LF\xff\xfe"); }},
    {"value edited",
     [](const std::string& good) {
         auto doc = nlohmann::json::parse(good);
         // The result is still well-formed JSON with a plausible number, so only comparing the
         // checksum can reveal it.
         doc["ints"]["volume"] = 7;  // the checksum is left as it was
         return doc.dump(2);
     }},
    {"checksum removed",
     [](const std::string& good) {
         auto doc = nlohmann::json::parse(good);
         // A file without a checksum has to count as damaged too, not as one that needs no check.
         doc.erase("checksum");
         return doc.dump(2);
     }},
    // 200 KB, well under the size cap; checking its checksum would walk 100,000 levels deep.
    {"nested 100000 deep",
     [](const std::string&) {
         return "{\"checksum\": \"00000000\", \"ints\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
     }},
    {"number too large for a double",
     [](const std::string& good) {
         auto doc = nlohmann::json::parse(good);
         // Sets a known value so that the text to replace is exactly the 15 characters of
         // "generation": 0 with its quotes. The large number has to be pasted into the text
         // because a double ends near 1.8e308 and the JSON value could not hold 1e400.
         doc["generation"] = 0;
         std::string text = doc.dump(2);
         text.replace(text.find("\"generation\": 0"), 15, "\"generation\": 1e400");
         return text;
     }},
};

class SettingsDamageTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {
protected:
    // Needs writeHistory() first, since it works on the main file already there. The backup is
    // left untouched.
    void damageMain() {
        const fs::path main = dir_ / "settings.json";
        writeBytes(main, GetParam().apply(readBytes(main)));
    }
};

TEST_P(SettingsDamageTest, FallsBackToTheBackupAndWarnsOnceNamingTheFile) {
    writeHistory();
    damageMain();

    SettingsStore s(dir_);
    EXPECT_EQ(seen(s), kOlder);
    const auto warnings = linesAt(Level::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find((dir_ / "settings.json").string()), std::string::npos) << warnings[0];
}

TEST_P(SettingsDamageTest, GoodBackupIsKeptWhenSavingAfterLoadingFromIt) {
    writeHistory();
    damageMain();
    const std::string backup = readBytes(dir_ / "settings.json.bak");

    SettingsStore s(dir_);
    s.setInt("volume", 5);
    // The save after a fallback must not move the damaged main file over the only good copy. The
    // new main file then builds on the backup's values, hence volume 5, lives 3 and no name.
    EXPECT_EQ(readBytes(dir_ / "settings.json.bak"), backup);
    EXPECT_EQ(reopen(), (Seen{5, true, 3, ""}));
    EXPECT_EQ(linesAt(Level::Warning).size(), 1u);  // only the first open saw damage
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsDamageTest, ::testing::ValuesIn(kDamages), testName);

TEST_F(SettingsStoreTest, NoValidCopyLeftStartsEmptyWithOneWarning) {
    writeHistory();
    // One file is cut short and the other is empty, so neither can be loaded. The two failures
    // together still give one warning, and the store remains usable for new saves.
    writeBytes(dir_ / "settings.json", "{\"checks");
    writeBytes(dir_ / "settings.json.bak", "");

    SettingsStore s(dir_);
    EXPECT_EQ(seen(s), Seen{});
    EXPECT_EQ(linesAt(Level::Warning).size(), 1u);
    s.setInt("volume", 4);
    EXPECT_EQ(reopen().volume, 4);
}

// ---- Failing saves ----------------------------------------------------------------------------

struct Obstacle {
    const char* name;
    // Called before storeFolder, with the test's folder not yet made, so it creates what it needs.
    fs::path (*block)(const fs::path& dir);  // returns what to remove to clear it
    fs::path (*storeFolder)(const fs::path& dir);
    friend std::ostream& operator<<(std::ostream& os, const Obstacle& o) { return os << o.name; }
};

// Root ignores permission bits, so the obstacles are things no one can write through.
const Obstacle kObstacles[] = {
    {"folder cannot be created",
     [](const fs::path& dir) {
         // A plain file stands where a parent folder is needed: the store is given "file/game",
         // which cannot be made while "file" is not a folder.
         fs::create_directories(dir);
         writeBytes(dir / "file", "x");
         return dir / "file";
     },
     [](const fs::path& dir) { return dir / "file" / "game"; }},
    {"temp file cannot be created",
     [](const fs::path& dir) {
         // A folder occupies the temp file's name, so opening that name for writing fails even for
         // root.
         fs::create_directories(dir / "settings.json.tmp");
         return dir / "settings.json.tmp";
     },
     [](const fs::path& dir) { return dir; }},
};

class SettingsSaveFailureTest : public SettingsStoreTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(SettingsSaveFailureTest, ReturnsFalseLogsOnceAndKeepsTheValues) {
    const fs::path obstacle = GetParam().block(dir_);
    const fs::path folder = GetParam().storeFolder(dir_);
    SettingsStore s(folder);

    EXPECT_NO_THROW(s.setInt("volume", 4));
    EXPECT_NO_THROW(s.setString("name", "Ann"));
    EXPECT_FALSE(s.save());
    EXPECT_EQ(seen(s), (Seen{4, false, 0, "Ann"}));
    // Three saves fail in a row, one for each setter and one asked for, but the log gets a single
    // line instead of one per attempt.
    EXPECT_EQ(linesAt(Level::Error).size(), 1u);

    fs::remove_all(obstacle);
    // The store made during the failure recovers without being reopened, and this one save writes
    // both values set while it was blocked.
    EXPECT_TRUE(s.save());
    EXPECT_EQ(seen(SettingsStore(folder)), (Seen{4, false, 0, "Ann"}));
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SettingsSaveFailureTest, ::testing::ValuesIn(kObstacles), testName);

// ---- Two copies of the game on one folder ---------------------------------------------------

// Another process on the test's folder (a fork), run one step at a time: next() lets the child run
// its next step and waits for its result, so the test decides who does what when.
class OtherProcess {
public:
    // One pipe carries a go byte to the child before each step, the other a result byte back. The
    // child works on its own copy of memory, so whatever its steps assign to captured variables
    // stays invisible to the parent; only the result byte and the files on disk get across. It
    // leaves with _exit, so it never runs the test's teardown or gtest's reporting a second time.
    explicit OtherProcess(std::vector<std::function<bool()>> steps) {
        int toChild[2], toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            for (auto& step : steps) {
                char go;
                // A read that returns nothing means the parent has closed its end before all steps
                // were run, so the child ends instead of waiting forever.
                if (::read(toChild[0], &go, 1) != 1) ::_exit(2);
                const char ok = step() ? 1 : 0;
                if (::write(toParent[1], &ok, 1) != 1) ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        // The parent has just closed the two ends that belong to the child. If it kept the child's
        // writing end open, its own read in next() would never see the end of the pipe when the
        // child dies, and the test would hang.
        send_ = toChild[1];
        receive_ = toParent[0];
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    ~OtherProcess() { wait(); }

    /// Runs the child's next step; false when it returned false or the child died.
    bool next() {
        // Call it only while the child has steps left: writing to a pipe that nobody reads raises
        // SIGPIPE. If the child dies during the step, the read returns 0 and the result is false.
        const char go = 1;
        char ok = 0;
        return ::write(send_, &go, 1) == 1 && ::read(receive_, &ok, 1) == 1 && ok == 1;
    }
    /// Waits for the child to end (after its last step); its wait status.
    int wait() {
        // Closing the pipes first wakes a child still waiting for a go, so waitpid() cannot block
        // on it. Clearing pid_ makes later calls, including the destructor's, return the stored
        // status without waiting again.
        if (pid_ > 0) {
            ::close(send_);
            ::close(receive_);
            ::waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int send_ = -1, receive_ = -1;
    int status_ = -1;
};

struct SecondCopy {
    const char* name;
    bool folderExists;  ///< Else both copies open before either has saved, and the first save makes it.
    friend std::ostream& operator<<(std::ostream& os, const SecondCopy& c) { return os << c.name; }
};

class SettingsTwoCopiesTest : public SettingsStoreTest, public ::testing::WithParamInterface<SecondCopy> {};

TEST_P(SettingsTwoCopiesTest, TheSecondReadsWarnsOnceAndNeverOverwritesTheFirst) {
    if (GetParam().folderExists) fs::create_directories(dir_);
    std::optional<SettingsStore> first;  // only ever made in the child
    // The lambdas run in the child, which fills its own copy of first. The parent's copy stays
    // empty, so the parent never holds the first copy's store.
    OtherProcess other({
        [&] { return first.emplace(dir_).canSave(); },
        [&] {
            first->setInt("owner", 1);
            return first->save();
        },
        [&] {
            first->setInt("owner", 3);
            return first->save();
        },
    });
    ASSERT_TRUE(other.next()) << "the first copy opens";
    std::optional<SettingsStore> second;
    // Without the folder, the second copy opens before the first save and reads owner as 0; with
    // it, it opens afterwards and reads 1. In both cases the first copy is the one that may write,
    // so the second must refuse even though nothing was there when it opened.
    if (!GetParam().folderExists) second.emplace(dir_);
    ASSERT_TRUE(other.next()) << "the first copy saves";
    if (!second) second.emplace(dir_);

    // Kept to show that the second copy's two setters and its save() leave the file byte for byte
    // as the first copy wrote it.
    const std::string onDisk = readBytes(dir_ / "settings.json");
    EXPECT_EQ(second->getInt("owner"), GetParam().folderExists ? 1 : 0) << "it reads what was there at its open";
    second->setInt("owner", 2);
    second->setString("name", "Bea");
    EXPECT_FALSE(second->save());
    EXPECT_FALSE(second->canSave());
    EXPECT_EQ(second->getInt("owner"), 2) << "its changes stay in its memory";
    EXPECT_EQ(readBytes(dir_ / "settings.json"), onDisk);
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));
    const auto warnings = linesAt(Level::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(dir_.string()), std::string::npos) << warnings[0];
    EXPECT_TRUE(linesAt(Level::Error).empty());

    ASSERT_TRUE(other.next()) << "the first copy goes on saving";
    const int status = other.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The first copy has since written owner 3, while this store still has 2 on top of what it
    // read earlier. Saving now would silently undo the newer value, so the refusal lasts for the
    // life of the store.
    EXPECT_FALSE(second->save()) << "not even after the first copy has gone: its values are older";
    EXPECT_EQ(SettingsStore(dir_).getInt("owner"), 3);
    EXPECT_EQ(linesAt(Level::Warning).size(), 1u) << "a copy opened after the first has ended takes the lock";
}

INSTANTIATE_TEST_SUITE_P(Openings, SettingsTwoCopiesTest,
                         ::testing::Values(SecondCopy{"folder there at open", true},
                                           SecondCopy{"folder made by the first save", false}),
                         testName);

TEST_F(SettingsStoreTest, TheLockEndsWithAKilledProcess) {
    std::optional<SettingsStore> first;
    OtherProcess other({
        [&] {
            first.emplace(dir_).setInt("owner", 1);
            return first->save();
        },
        [&] { return ::kill(::getpid(), SIGKILL) == 0; },
    });
    ASSERT_TRUE(other.next());
    EXPECT_FALSE(other.next());
    // Waiting here also makes sure the child is fully gone before the parent opens the folder. The
    // macro may evaluate its argument more than once, which is harmless because wait() keeps the
    // status.
    EXPECT_TRUE(WIFSIGNALED(other.wait()));

    SettingsStore s(dir_);
    EXPECT_EQ(s.getInt("owner"), 1);
    s.setInt("owner", 2);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(SettingsStore(dir_).getInt("owner"), 2);
    EXPECT_TRUE(linesAt(Level::Warning).empty());
}

// ---- Data folder ------------------------------------------------------------------------------

#if !defined(__APPLE__)
class UserDataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            // The value is copied at once, because a later setenv() may invalidate the pointer. An
            // unset variable is stored as nullopt, apart from an empty one, so that TearDown() can
            // restore either state exactly.
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) set(name, value);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(UserDataDirTest, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath) {
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    // Relative, empty and unset values all lead to the same folder under HOME. A relative path
    // would otherwise make the save location depend on the directory the game was started from.
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/glide"},
        {"relative/data", "/home/ann/.local/share/glide"},
        {"", "/home/ann/.local/share/glide"},
        {std::nullopt, "/home/ann/.local/share/glide"},
    };
    set("HOME", "/home/ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::defaultUserDataDir("glide"), c.expected);
    }
}

TEST_F(UserDataDirTest, WithoutHomeStillGivesAnAbsoluteFolderForTheApp) {
    set("HOME", std::nullopt);
    set("XDG_DATA_HOME", std::nullopt);
    // Which folder is used without HOME is left open here; the test fixes only that it is absolute
    // and ends in the app's name.
    const fs::path dir = engine::defaultUserDataDir("glide");
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "glide");
}
#endif

}  // namespace
