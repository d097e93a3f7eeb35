// What drawing prepares once for one path and keeps while the path lives: a backend's handle of
// the path or of its gradients, a tinted copy of a gradient. Entries are let go with the
// path, so a scene that goes takes its resources with it. Many threads may read and add at once;
// an entry never changes once added.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace platform {

class PreparedSlot {
 public:
  // One prepared thing. `maker` tells kinds apart: the address of something of its maker's.
  struct Entry {
    virtual ~Entry() = default;
    const void* maker = nullptr;
    Entry* next = nullptr;
  };
  // No maker keeps more entries in one slot than this (tints, scales): past it, callers make a
  // passing one for each draw.
  static constexpr int kMostPerMaker = 16;

  PreparedSlot() = default;
  ~PreparedSlot() { clear(); }
  // A copied path prepares its own; an assigned one forgets what was made for its old outline.
  PreparedSlot(const PreparedSlot&) {}
  PreparedSlot(PreparedSlot&&) noexcept {}
  PreparedSlot& operator=(const PreparedSlot&) {
    clear();
    return *this;
  }
  PreparedSlot& operator=(PreparedSlot&&) noexcept {
    clear();
    return *this;
  }

  // The first entry of `maker` for which match(entry) holds, else nullptr.
  template <class E, class Match>
  const E* find(const void* maker, Match&& match) const {
    return findFrom<E>(head_.load(std::memory_order_acquire), maker, match);
  }
  // Keeps `entry` (its maker set) and returns it; nullptr, leaving it with the caller, when its
  // maker has kMostPerMaker here already.
  template <class E>
  const E* add(std::unique_ptr<E>& entry) const {
    if (!entry || !addEntry(entry.get())) return nullptr;
    return entry.release();
  }

  // The first entry of `maker` for which match(entry) holds, else the one make() returns, kept
  // here if the slot has room for it; one it has no room for is left in `passing`, for the
  // caller to use while it needs it. Threads that make the same entry at once keep one of them.
  template <class E, class Match, class Make>
  const E& findOrAdd(const void* maker, Match&& match, Make&& make,
                     std::unique_ptr<E>& passing) const {
    Entry* seen = head_.load(std::memory_order_acquire);
    if (const E* kept = findFrom<E>(seen, maker, match)) return *kept;
    std::unique_ptr<E> made = make();
    made->maker = maker;
    for (;;) {
      switch (tryAdd(made.get(), seen)) {
        case Added::Yes:
          return *made.release();
        case Added::NoRoom:
          passing = std::move(made);
          return *passing;
        case Added::Raced:
          // Another thread added first: what it added may be this.
          if (const E* kept = findFrom<E>(seen, maker, match)) return *kept;
          break;
      }
    }
  }

  // Entries alive in every slot: for tests that resources go with their paths.
  static std::size_t liveEntries();

 private:
  template <class E, class Match>
  static const E* findFrom(const Entry* e, const void* maker, Match& match) {
    for (; e; e = e->next) {
      if (e->maker == maker && match(static_cast<const E&>(*e))) return static_cast<const E*>(e);
    }
    return nullptr;
  }
  bool addEntry(Entry* entry) const;
  // One try at adding `entry` at the head while the head is `seen`; Raced when another thread
  // changed the head first (`seen` is then the new head).
  enum class Added { Yes, NoRoom, Raced };
  Added tryAdd(Entry* entry, Entry*& seen) const;
  void clear();
  mutable std::atomic<Entry*> head_{nullptr};
};

}  // namespace platform
