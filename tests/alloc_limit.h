// Large allocations fail while an AllocLimit lives, so that out-of-memory
// paths can be reached. It replaces the global operators new and delete
// (single and array, throwing and nothrow, all on malloc and free, so that
// AddressSanitizer sees every pair match): include it in one file of a test
// program only.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_limit_detail {
inline std::size_t limit = 0;  // 0: no limit
}

void* operator new(std::size_t n) {
  if (alloc_limit_detail::limit && n >= alloc_limit_detail::limit) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (alloc_limit_detail::limit && n >= alloc_limit_detail::limit) return nullptr;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return ::operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// While it lives, every allocation of `bytes` or more fails.
class AllocLimit {
 public:
  explicit AllocLimit(std::size_t bytes) { alloc_limit_detail::limit = bytes; }
  ~AllocLimit() { alloc_limit_detail::limit = 0; }
  AllocLimit(const AllocLimit&) = delete;
  AllocLimit& operator=(const AllocLimit&) = delete;
};
