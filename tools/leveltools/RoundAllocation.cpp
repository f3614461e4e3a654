// The allocation of the level tools' processes (the runner and its benchmark). A bot round builds
// a table of a few thousand small shared objects (cards, their values, logged actions and their
// lists) and drops them all when the round ends, over and over: the system allocator's per-size
// caches hold a handful of blocks each, so most of those allocations and frees went through its
// slow paths (about a third of a round's instructions). Here every small size has a free list of
// its own with no limit: a dropped table's blocks serve the next table's objects straight away.
//
// Blocks of up to 4 KB come from 64 KB slabs and are never given back to the system (a process
// holds at most the blocks of its largest round); larger ones go to the system allocator. The
// limit is above a table's lists reserved for a whole layout (its piles, its card registry, a
// pack of values: a few hundred bytes to a few KB each, made and dropped with every round), which
// the system allocator served from its slow paths. Each block carries its size class in front of
// it, so a block may be freed on any thread: it joins that thread's list. Under the sanitizers the
// system allocator stays, so that their checks see every block.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TB_SYSTEM_ALLOCATION 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(TB_SYSTEM_ALLOCATION)

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHeader = 16;  // keeps every block 16-byte aligned, as malloc's are
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 256;  // blocks of 16 .. 4096 bytes
constexpr std::size_t kSlab = 64 * 1024;
constexpr std::size_t kLarge = 0;  // the header's mark of a block of the system allocator

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  FreeBlock* free[kClasses + 1];
  char* bump;
  char* end;
};

// Constant-initialised and trivially destructible: usable before and after any constructor.
thread_local Pools tPools{};

void* Carve(std::size_t cls) {
  const std::size_t block = kHeader + cls * kStep;
  Pools& p = tPools;
  if (static_cast<std::size_t>(p.end - p.bump) < block) {
    char* slab = static_cast<char*>(std::malloc(kSlab));
    if (!slab) return nullptr;
    p.bump = slab;  // the rest of the old slab is left unused
    p.end = slab + kSlab;
  }
  char* at = p.bump;
  p.bump += block;
  return at;
}

// The size class of a block of `size` bytes; above kClasses, a block for the system allocator.
inline std::size_t ClassOf(std::size_t size) noexcept { return size == 0 ? 1 : (size + kStep - 1) / kStep; }

// A block off its size's free list, else null: the case of nearly every allocation of a round.
inline void* TakeFree(std::size_t size) noexcept {
  const std::size_t cls = ClassOf(size);
  if (cls > kClasses) return nullptr;
  Pools& p = tPools;
  FreeBlock* f = p.free[cls];
  if (!f) return nullptr;
  p.free[cls] = f->next;
  char* raw = reinterpret_cast<char*>(f);
  *reinterpret_cast<std::size_t*>(raw) = cls;
  return raw + kHeader;
}

void* Allocate(std::size_t size) noexcept {
  if (void* p = TakeFree(size)) return p;
  const std::size_t cls = ClassOf(size);
  char* raw;
  if (cls > kClasses) {
    raw = static_cast<char*>(std::malloc(size + kHeader));
    if (!raw) return nullptr;
    *reinterpret_cast<std::size_t*>(raw) = kLarge;
  } else {
    raw = static_cast<char*>(Carve(cls));
    if (!raw) return nullptr;
    *reinterpret_cast<std::size_t*>(raw) = cls;
  }
  return raw + kHeader;
}

void Release(void* ptr) noexcept {
  if (!ptr) return;
  char* raw = static_cast<char*>(ptr) - kHeader;
  const std::size_t cls = *reinterpret_cast<std::size_t*>(raw);
  if (cls == kLarge) {
    std::free(raw);
    return;
  }
  Pools& p = tPools;
  auto* f = reinterpret_cast<FreeBlock*>(raw);
  f->next = p.free[cls];
  p.free[cls] = f;
}

// Out of line: the common case below then keeps no registers of its own and needs no frame.
[[gnu::noinline]] void* AllocateOrThrow(std::size_t size) {
  for (;;) {
    if (void* p = Allocate(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = TakeFree(size)) return p;
  return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  if (void* p = TakeFree(size)) return p;
  return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* ptr) noexcept { Release(ptr); }
void operator delete[](void* ptr) noexcept { Release(ptr); }
void operator delete(void* ptr, std::size_t) noexcept { Release(ptr); }
void operator delete[](void* ptr, std::size_t) noexcept { Release(ptr); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { Release(ptr); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { Release(ptr); }

#endif
