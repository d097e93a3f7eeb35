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
    int same = 0;
    for (const Entry* x = head; x; x = x->next) same += x->maker == e->maker ? 1 : 0;
    if (same >= kMostPerMaker) return false;
    e->next = head;
    if (head_.compare_exchange_weak(head, e, std::memory_order_release,
                                    std::memory_order_acquire)) {
      break;
    }
  }
  live.fetch_add(1);
  return true;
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
