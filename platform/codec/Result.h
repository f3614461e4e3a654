#pragma once
// The outcome of an operation that can fail on bad input or a fault of the system: either a value or
// a human-readable error text. Used by the codec, storage and net folders instead of exceptions, so
// that failures cross module boundaries as values.
//
//   Result<Bytes> r = GzipDecompress(data);
//   if (!r) { Log::Error("Saves", r.error); return; }
//   use(*r);
//
// A function returns a T (success) or a Failure{"text"} (error); both convert implicitly. `Status` is
// the form without a value. An empty `error` on failure never happens: Failure texts are non-empty.
#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Platform {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// The bytes of a text (UTF-8 or any other byte string), without a copy.
inline ByteSpan AsBytes(std::string_view text) { return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}; }
// A byte array read as text, with a copy.
inline std::string ToString(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

struct Failure {
  std::string error;
};

template <class T>
struct Result {
  std::optional<T> value;
  std::string error;  // set when value is empty

  Result(T v) : value(std::move(v)) {}                                                  // NOLINT: implicit by design
  Result(Failure f) : error(f.error.empty() ? "unknown error" : std::move(f.error)) {}  // NOLINT

  bool ok() const noexcept { return value.has_value(); }
  explicit operator bool() const noexcept { return ok(); }

  T& operator*() & {
    assert(ok());
    return *value;
  }
  const T& operator*() const& {
    assert(ok());
    return *value;
  }
  T&& operator*() && {
    assert(ok());
    return std::move(*value);
  }
  T* operator->() {
    assert(ok());
    return &*value;
  }
  const T* operator->() const {
    assert(ok());
    return &*value;
  }

  template <class U>
  T value_or(U&& fallback) const& {
    return value ? *value : static_cast<T>(std::forward<U>(fallback));
  }
};

using Status = Result<std::monostate>;
inline Status OkStatus() { return Status(std::monostate{}); }

}  // namespace Platform
