// Adding to a slot without a lock: an entry is pushed at the head with compare-and-swap, and
// readers only ever see whole entries.
#include "platform/prepared_slot.hpp"

namespace platform {

namespace {

std::atomic<std::size_t> live{0};

}  // namespace

std::size_t PreparedSlot::liveEntries() {
  return live.load();
}

bool PreparedSlot::addEntry(Entry* e) const {
  Entry* head = head_.load(std::memory_order_acquire);
  for (;;) {
    const Added added = tryAdd(e, head);
    if (added != Added::Raced) return added == Added::Yes;
  }
}

PreparedSlot::Added PreparedSlot::tryAdd(Entry* e, Entry*& seen) const {
  int same = 0;
  for (const Entry* x = seen; x; x = x->next) same += x->maker == e->maker ? 1 : 0;
  if (same >= kMostPerMaker) return Added::NoRoom;
  e->next = seen;
  if (!head_.compare_exchange_strong(seen, e, std::memory_order_release,
                                     std::memory_order_acquire)) {
    return Added::Raced;
  }
  live.fetch_add(1);
  return Added::Yes;
}

void PreparedSlot::clear() {
  Entry* e = head_.exchange(nullptr);
  while (e) {
    Entry* next = e->next;
    delete e;
    live.fetch_sub(1);
    e = next;
  }
}

}  // namespace platform
