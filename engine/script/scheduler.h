#pragma once
// Runs the sequences and delayed calls of all components.
//
// Every running sequence belongs to the component it was started on: stopping it by name, stopping
// all, or deactivating or destroying the component's scene object ends it and frees its frame.
// Disabling the component does not. Frames of stopped sequences are destroyed at once unless the
// sequence is the one executing right now; then they go when it next suspends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/sequence.h"

namespace engine {

class Component;
class Time;

using SequenceId = std::uint64_t;

/// The runtime record of one started sequence (with the sequences it awaits nested inside it).
struct SequenceRun {
    SequenceId id = 0;
    Component* owner = nullptr;
    std::string name;
    Sequence root;
    Sequence::Handle leaf;  ///< The innermost nested sequence: the one to resume.
    WaitKind kind = WaitKind::NextFrame;
    double deadline = 0.0;    ///< For timed waits: the clock reading at which to resume.
    std::uint64_t frame = 0;  ///< The frame the wait began in (end of frame: the frame to resume in).
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    class Scheduler* scheduler = nullptr;
};

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `sequence` on `owner` and runs it at once up to its first wait. `name` is what
    /// `stop(owner, name)` matches; it may be empty. Returns 0 when nothing was started
    /// (an invalid sequence, or an owner whose scene object is inactive, which is logged).
    SequenceId start(Component& owner, Sequence sequence, std::string name);

    /// Ends every sequence of `owner` started under `name`.
    void stop(Component& owner, std::string_view name);
    /// Ends one sequence; unknown or finished ids are ignored.
    void stop(SequenceId id);
    /// Ends every sequence of `owner`.
    void stopAll(Component& owner);
    /// True while a sequence of `owner` started under `name` is running.
    bool isRunning(const Component& owner, std::string_view name) const;
    bool isRunning(SequenceId id) const;
    /// Number of running sequences, for tests and statistics.
    std::size_t runningCount() const;

    /// Calls `owner`'s method `method` (no argument) after `delay` seconds of scaled time.
    /// Ignored once `owner` is being destroyed (from its onDestroy).
    void invoke(Component& owner, std::string method, float delay);
    void cancelInvoke(Component& owner, std::string_view method);
    void cancelAllInvokes(Component& owner);
    bool isInvoking(const Component& owner, std::string_view method) const;

    /// Frame step: delayed calls that are due, then sequences whose wait is over (except
    /// end-of-frame waits). Called by the engine once per frame after Update.
    void runFrame();
    /// Resumes the sequences waiting for the end of this frame. Called after rendering.
    void runEndOfFrame();

    /// Ends everything at once (engine shutdown).
    void clear();

    // Used by the awaiters.
    void suspend(SequenceRun& run, Sequence::Handle leaf, WaitRequest request);

private:
    struct DelayedCall {
        Component* owner;
        std::string method;
        double due;
        std::uint64_t frame;
        bool cancelled;
    };

    void resume(SequenceRun& run);
    bool isDue(const SequenceRun& run, bool endOfFrame) const;
    void finish(SequenceRun& run);
    void purge();

    const Time& time_;
    std::vector<std::unique_ptr<SequenceRun>> runs_;
    std::vector<DelayedCall> calls_;
    SequenceId nextId_ = 1;
    bool inEndOfFrame_ = false;
    int executing_ = 0;  ///< Depth of sequence resumption: nested starts run inside another.
};

}  // namespace engine
