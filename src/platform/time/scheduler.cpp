/*
 * Keeps delayed calls in two maps, one per clock, sorted by due time and then by sequence number.
 * A side index leads from a call's id to its clock and map key, so cancelling needs no search. The
 * two must change together: code that adds, moves or removes a queue entry does the same in the
 * index. Each run first lets the owner rule shift or drop entries, then fires what is due on the
 * scaled clock, then on the real one.
 */
#include "platform/time/scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "platform/base/log.h"

namespace eng {

CallHandle Scheduler::add(double delaySeconds, TimeMode mode, std::function<void()> fn,
                          ObjectId owner, WhileInactive whileInactive) {
  if (!fn) return {};
  // Due times count from the start of the current frame, like everything else in it.
  double now = Time::now(mode);
  // A negative delay counts as zero. The sequence number breaks ties and doubles as the handle's
  // id; it starts at 1, so 0 stays the null handle.
  Key key{now + std::max(0.0, delaySeconds), nextSeq_++};
  Queue& q = mode == TimeMode::Scaled ? scaled_ : real_;
  q.emplace(key, Entry{std::move(fn), owner, whileInactive});
  index_.emplace(key.seq, std::make_pair(mode, key));
  return {key.seq};
}

void Scheduler::cancel(CallHandle handle) {
  auto it = index_.find(handle.id);
  if (it == index_.end()) return;
  Queue& q = it->second.first == TimeMode::Scaled ? scaled_ : real_;
  q.erase(it->second.second);
  index_.erase(it);
}

bool Scheduler::isPending(CallHandle handle) const {
  return index_.count(handle.id) != 0;
}

void Scheduler::cancelOwnedBy(ObjectId owner) {
  // Calls without an owner carry a null id, so going on here would cancel all of them.
  if (owner.isNull()) return;
  for (Queue* q : {&scaled_, &real_}) {
    for (auto it = q->begin(); it != q->end();) {
      if (it->second.owner == owner) {
        index_.erase(it->first.seq);
        it = q->erase(it);
      } else {
        ++it;
      }
    }
  }
}

void Scheduler::applyOwnerRule(Queue& q, TimeMode mode, double frameSeconds) {
  // Paused entries are put back only after the walk. Inserted during it, they would land further
  // along and could be shifted twice. A call due at 5.0 moves to 5.02 in a 0.02 s frame and keeps
  // its number, so its handle stays valid.
  std::vector<std::pair<Key, Entry>> later;
  for (auto it = q.begin(); it != q.end();) {
    OwnerState state = ownerState(it->second.owner, it->second.whileInactive);
    if (state == OwnerState::Running) {
      ++it;
      continue;
    }
    index_.erase(it->first.seq);
    if (state == OwnerState::Paused)
      later.emplace_back(Key{it->first.due + frameSeconds, it->first.seq}, std::move(it->second));
    it = q.erase(it);
  }
  for (auto& [key, entry] : later) {
    index_.emplace(key.seq, std::make_pair(mode, key));
    q.emplace(key, std::move(entry));
  }
}

void Scheduler::run(const TimeState& time) {
  // Calls added by the callbacks below get numbers from this limit on and are skipped, so a
  // zero-delay call that schedules itself again cannot loop forever here.
  uint64_t limit = nextSeq_;
  applyOwnerRule(scaled_, TimeMode::Scaled, time.deltaTime);
  applyOwnerRule(real_, TimeMode::Real, time.unscaledDeltaTime);
  runQueue(scaled_, time.time, limit);
  runQueue(real_, time.unscaledTime, limit);
}

void Scheduler::runQueue(Queue& q, double now, uint64_t seqLimit) {
  // Small epsilon: a delay of exactly n frames must not miss by a rounding error.
  const double due = now + 1e-9;
  for (auto it = q.begin(); it != q.end() && it->first.due <= due;) {
    if (it->first.seq >= seqLimit) {
      ++it;
      continue;
    }
    // An earlier call of this run may have deactivated or destroyed the owner.
    OwnerState state = ownerState(it->second.owner, it->second.whileInactive);
    if (state == OwnerState::Paused) {
      ++it;
      continue;
    }
    // Taken out of both containers before it runs: inside the function the call is no longer
    // pending, and cancelling its own handle does nothing.
    Entry e = std::move(it->second);
    index_.erase(it->first.seq);
    q.erase(it);
    if (state == OwnerState::Running) {
      try {
        e.fn();
      } catch (const std::exception& ex) {
        Log::error("delayed call failed: ", ex.what());
      } catch (...) {
        Log::error("delayed call failed");
      }
    }
    // The call may have added or cancelled entries: start again from the front.
    it = q.begin();
  }
}

}  // namespace eng
