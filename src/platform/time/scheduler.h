#pragma once
// Delayed calls: run a function after a duration of scaled or real time. A call may be
// owned by an object and then follows the owner rule (owner_rule.h): while the owner is
// inactive its delay does not run down (unless it runs while inactive), and it is dropped
// once the owner is gone.

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

#include "platform/base/object.h"
#include "platform/time/owner_rule.h"
#include "platform/time/time.h"

namespace eng {

struct CallHandle {
  uint64_t id = 0;
  bool isNull() const { return id == 0; }
  bool operator==(const CallHandle&) const = default;
};

class Scheduler {
 public:
  /// Schedules `fn`. With a non-null `owner`, the call follows the owner rule.
  CallHandle add(double delaySeconds, TimeMode mode, std::function<void()> fn, ObjectId owner = {},
                 WhileInactive whileInactive = WhileInactive::Pause);
  /// Cancels a pending call; no effect if it has run or was cancelled.
  void cancel(CallHandle handle);
  bool isPending(CallHandle handle) const;
  /// Cancels every pending call owned by `owner`.
  void cancelOwnedBy(ObjectId owner);
  size_t pendingCount() const { return index_.size(); }

  /// Runs every call that has come due, in order of due time, then of scheduling. Calls
  /// scheduled while this runs wait for the next run. First the calls of an inactive
  /// owner are put back by this frame's time, and those of a destroyed one dropped.
  void run(const TimeState& time);

 private:
  struct Key {
    double due;
    uint64_t seq;
    bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
  };
  struct Entry {
    std::function<void()> fn;
    ObjectId owner;
    WhileInactive whileInactive = WhileInactive::Pause;
  };
  using Queue = std::map<Key, Entry>;
  void applyOwnerRule(Queue& q, TimeMode mode, double frameSeconds);
  void runQueue(Queue& q, double now, uint64_t seqLimit);

  Queue scaled_;
  Queue real_;
  std::unordered_map<uint64_t, std::pair<TimeMode, Key>> index_;
  uint64_t nextSeq_ = 1;
};

}  // namespace eng
