#include "engine/script/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Timed waits resume when the clock is within this of the deadline, so that a wait of exactly
// n frames of delta is not pushed one frame late by rounding.
constexpr double kEpsilon = 1e-6;
}  // namespace

// ---- awaiters -----------------------------------------------------------------------------

co::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& p = self.promise();
    if (p.parent) {
        p.run->leaf = p.parent;
        return p.parent;
    }
    p.run->finished = true;
    return co::noop_coroutine();
}

co::coroutine_handle<> Sequence::NestedAwaiter::await_suspend(Handle caller) noexcept {
    auto& p = child.handle_.promise();
    p.parent = caller;
    p.run = caller.promise().run;
    p.run->leaf = child.handle_;
    return child.handle_;
}

void Sequence::NestedAwaiter::await_resume() {
    if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    SequenceRun* run = h.promise().run;
    run->scheduler->suspend(*run, h, std::move(request));
}

// ---- scheduler ----------------------------------------------------------------------------

Scheduler::Scheduler(const Time& time) : time_(time) {}

Scheduler::~Scheduler() { clear(); }

void Scheduler::suspend(SequenceRun& run, Sequence::Handle leaf, WaitRequest request) {
    run.leaf = leaf;
    run.kind = request.kind;
    run.condition = std::move(request.condition);
    run.frame = time_.frameCount();
    switch (request.kind) {
        case WaitKind::ScaledSeconds: run.deadline = time_.time() + request.seconds; break;
        case WaitKind::RealSeconds: run.deadline = time_.unscaledTime() + request.seconds; break;
        case WaitKind::EndOfFrame:
            // Waiting from within the end of the frame means the end of the next one.
            if (inEndOfFrame_) ++run.frame;
            break;
        default: break;
    }
}

SequenceId Scheduler::start(Component& owner, Sequence sequence, std::string name) {
    if (!sequence.valid() || sequence.done()) return 0;
    if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
        log::once("sequence-inactive:" + owner.typeName() + ":" + name, log::Level::Warning,
                  "sequence '" + name + "' of " + owner.typeName() + " on '" + owner.gameObject().name() +
                      "' was not started: the object is inactive");
        return 0;
    }
    auto run = std::make_unique<SequenceRun>();
    run->id = nextId_++;
    run->owner = &owner;
    run->name = std::move(name);
    run->root = std::move(sequence);
    run->leaf = run->root.handle_;
    run->scheduler = this;
    run->root.handle_.promise().run = run.get();
    SequenceRun& r = *run;
    runs_.push_back(std::move(run));
    owner.runs_.push_back(&r);
    resume(r);  // up to the first wait, now
    return r.id;
}

void Scheduler::resume(SequenceRun& run) {
    run.running = true;
    ++executing_;
    run.leaf.resume();
    --executing_;
    run.running = false;
    if (run.finished && !run.stopped) {
        if (auto& error = run.root.handle_.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                run.owner->reportFault("sequence " + run.name, e.what());
            } catch (...) {
                run.owner->reportFault("sequence " + run.name, "unknown exception");
            }
        }
    }
    if (run.finished || run.stopped) finish(run);
}

void Scheduler::finish(SequenceRun& run) {
    if (run.owner) {
        auto& mine = run.owner->runs_;
        mine.erase(std::remove(mine.begin(), mine.end(), &run), mine.end());
        run.owner = nullptr;
    }
    run.stopped = true;
    run.condition = nullptr;
    // Never destroy the frame that is executing right now; the resume that returns to it does.
    if (!run.running) run.root = Sequence();
}

void Scheduler::stop(Component& owner, std::string_view name) {
    const std::vector<SequenceRun*> mine = owner.runs_;
    for (SequenceRun* r : mine)
        if (r->name == name) finish(*r);
}

void Scheduler::stop(SequenceId id) {
    for (auto& r : runs_)
        if (r->id == id && !r->stopped) finish(*r);
}

void Scheduler::stopAll(Component& owner) {
    const std::vector<SequenceRun*> mine = owner.runs_;
    for (SequenceRun* r : mine) finish(*r);
}

bool Scheduler::isRunning(const Component& owner, std::string_view name) const {
    return std::any_of(owner.runs_.begin(), owner.runs_.end(), [&](const SequenceRun* r) { return r->name == name; });
}

bool Scheduler::isRunning(SequenceId id) const {
    return std::any_of(runs_.begin(), runs_.end(), [&](const auto& r) { return r->id == id && !r->stopped; });
}

std::size_t Scheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(runs_.begin(), runs_.end(), [](const auto& r) { return !r->stopped; }));
}

bool Scheduler::isDue(const SequenceRun& run, bool endOfFrame) const {
    if (run.stopped || run.running) return false;
    if ((run.kind == WaitKind::EndOfFrame) != endOfFrame) return false;
    const std::uint64_t frame = time_.frameCount();
    switch (run.kind) {
        case WaitKind::NextFrame: return frame > run.frame;
        case WaitKind::ScaledSeconds: return frame > run.frame && time_.time() + kEpsilon >= run.deadline;
        case WaitKind::RealSeconds: return frame > run.frame && time_.unscaledTime() + kEpsilon >= run.deadline;
        case WaitKind::EndOfFrame: return frame >= run.frame;
        case WaitKind::Until: return frame > run.frame;  // the condition is tested by the caller
    }
    return false;
}

void Scheduler::runFrame() {
    // Delayed calls first: they are due by the clock alone.
    const double now = time_.time();
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].cancelled || calls_[i].frame >= time_.frameCount() || calls_[i].due > now + kEpsilon) continue;
        calls_[i].cancelled = true;
        Component* owner = calls_[i].owner;
        const std::string method = calls_[i].method;
        --owner->delayedCalls_;
        Component::guarded(*owner, "delayed call " + method, [&] { owner->callByName(method); });
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });

    // Sequences started during this pass have already run to their first wait; the frame check in
    // isDue keeps them from running twice in their first frame.
    for (std::size_t i = 0, n = runs_.size(); i < n; ++i) {
        SequenceRun& run = *runs_[i];
        if (!isDue(run, false)) continue;
        if (run.kind == WaitKind::Until) {
            // The condition may end its own sequence (stop it, deactivate the owner). Marking the run
            // as running keeps its frame, whose locals the condition may capture, until the call
            // returns; holding the condition here keeps finish() from destroying it mid-call.
            std::function<bool()> condition = std::move(run.condition);
            bool ready = false;
            run.running = true;
            const bool ok =
                Component::guarded(*run.owner, "condition of sequence " + run.name, [&] { ready = condition(); });
            run.running = false;
            if (!ok || run.stopped) {
                finish(run);
                continue;
            }
            if (!ready) {
                run.condition = std::move(condition);
                continue;
            }
        }
        resume(run);
    }
    purge();
}

void Scheduler::runEndOfFrame() {
    inEndOfFrame_ = true;
    for (std::size_t i = 0, n = runs_.size(); i < n; ++i) {
        SequenceRun& run = *runs_[i];
        if (isDue(run, true)) resume(run);
    }
    inEndOfFrame_ = false;
    purge();
}

void Scheduler::purge() {
    if (executing_ > 0) return;
    std::erase_if(runs_, [](const std::unique_ptr<SequenceRun>& r) { return r->stopped && !r->running; });
}

void Scheduler::invoke(Component& owner, std::string method, float delay) {
    // Asked for from onDestroy: the owner's calls were cancelled before it, and it is freed soon after.
    if (owner.destroyed_) return;
    calls_.push_back({&owner, std::move(method), time_.time() + static_cast<double>(delay), time_.frameCount(), false});
    ++owner.delayedCalls_;
}

void Scheduler::cancelInvoke(Component& owner, std::string_view method) {
    for (auto& c : calls_)
        if (!c.cancelled && c.owner == &owner && c.method == method) {
            c.cancelled = true;
            --owner.delayedCalls_;
        }
}

void Scheduler::cancelAllInvokes(Component& owner) {
    if (owner.delayedCalls_ == 0) return;
    for (auto& c : calls_)
        if (!c.cancelled && c.owner == &owner) c.cancelled = true;
    owner.delayedCalls_ = 0;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& c) { return !c.cancelled && c.owner == &owner && c.method == method; });
}

void Scheduler::clear() {
    for (auto& r : runs_) {
        if (r->owner) r->owner->runs_.clear();
        r->owner = nullptr;
        r->stopped = true;
        r->root = Sequence();
    }
    runs_.clear();
    for (auto& c : calls_)
        if (!c.cancelled) c.owner->delayedCalls_ = 0;
    calls_.clear();
}

}  // namespace engine
