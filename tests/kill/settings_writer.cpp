// The process that tools/kill-test.sh kills: it saves the settings store in a loop, and it reads a
// store back for the script through the same loader the game uses.
//
//     settings_writer write DIR            count up "count" for ever, with "text" and "negated"
//                                          beside it in the same save; after each save that
//                                          returned, print "committed N ok" (one write, unbuffered)
//     settings_writer check DIR            print the count a fresh open finds (and "recovered" when it
//                                          came from an interrupted save); exit 1 when the three values
//                                          disagree, the open warned (damage) or the folder is still
//                                          locked by the killed writer
//     settings_writer set DIR int:K=V str:K=V ...   replace the whole store with these values, in one save
//     settings_writer show DIR int:K str:K ...      print "K=V" for each ("K=-" when it is missing)
//
// Exit codes: 0 good, 1 a failed check, 2 a mistake on the command line, 3 a save failed.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"

namespace {

using engine::SettingsStore;

int usage() {
    std::fprintf(stderr,
                 "usage: settings_writer write DIR | check DIR | set DIR int:K=V|str:K=V ... | "
                 "show DIR int:K|str:K ...\n");
    return 2;
}

// A typed key of the command line: "int:Started" or "str:LastLevel", with "=VALUE" for set.
struct Arg {
    bool isInt = false;
    std::string key;
    std::optional<std::string> value;
};

std::optional<Arg> parseArg(std::string_view text) {
    Arg a;
    if (text.starts_with("int:")) a.isInt = true;
    else if (!text.starts_with("str:")) return std::nullopt;
    text.remove_prefix(4);
    if (const auto eq = text.find('='); eq != std::string_view::npos) {
        a.value = std::string(text.substr(eq + 1));
        text = text.substr(0, eq);
    }
    if (text.empty()) return std::nullopt;
    a.key = std::string(text);
    return a;
}

int writeForever(SettingsStore& store) {
    for (int n = store.getInt("count") + 1;; ++n) {
        const bool saved = store.update([n](SettingsStore& s) {
            s.setInt("count", n);
            s.setString("text", std::to_string(n));
            s.setInt("negated", -n);
        });
        if (!saved) return 3;
        // One write() of a whole line: the script only trusts lines that end in " ok".
        const std::string line = "committed " + std::to_string(n) + " ok\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
    }
}

struct Logged {
    std::vector<std::string> warnings;  // and errors
    bool recovered = false;             // the open took a copy that an interrupted save left
};

int check(const SettingsStore& store, const Logged& logged) {
    for (const std::string& line : logged.warnings) std::fprintf(stderr, "logged at open: %s\n", line.c_str());
    const int n = store.getInt("count");
    const bool consistent = store.hasKey("count")
                                ? store.getString("text") == std::to_string(n) && store.getInt("negated") == -n
                                : !store.hasKey("text") && !store.hasKey("negated");
    if (!consistent) {
        std::fprintf(stderr, "mixed values: count %d, text \"%s\", negated %d\n", n, store.getString("text").c_str(),
                     store.getInt("negated"));
    }
    if (!store.canSave()) std::fprintf(stderr, "the folder is still locked\n");
    std::printf("%d%s\n", n, logged.recovered ? " recovered" : "");
    return consistent && logged.warnings.empty() && store.canSave() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string_view mode = argv[1];
    std::vector<Arg> args;
    for (int i = 3; i < argc; ++i) {
        std::optional<Arg> a = parseArg(argv[i]);
        if (!a || (mode == "set") != a->value.has_value()) return usage();
        args.push_back(*a);
    }

    Logged logged;
    engine::log::setSink([&](engine::log::Level level, std::string_view text) {
        if (level != engine::log::Level::Info) logged.warnings.emplace_back(text);
        else if (text.find("interrupted save") != std::string_view::npos) logged.recovered = true;
    });
    SettingsStore store(argv[2]);

    if (mode == "write" && args.empty()) return writeForever(store);
    if (mode == "check" && args.empty()) return check(store, logged);
    if (mode == "set") {
        const bool saved = store.update([&](SettingsStore& s) {
            s.deleteAll();
            for (const Arg& a : args) {
                if (a.isInt) s.setInt(a.key, std::atoi(a.value->c_str()));
                else s.setString(a.key, *a.value);
            }
        });
        for (const std::string& line : logged.warnings) std::fprintf(stderr, "%s\n", line.c_str());
        return saved ? 0 : 3;
    }
    if (mode == "show") {
        std::string out;
        for (const Arg& a : args) {
            if (!out.empty()) out += ' ';
            out += a.key + "=";
            if (!store.hasKey(a.key)) out += "-";
            else out += a.isInt ? std::to_string(store.getInt(a.key)) : store.getString(a.key);
        }
        std::printf("%s\n", out.c_str());
        return 0;
    }
    return usage();
}
