#pragma once
// The data record of a dialog. A record whose IsFirstShow is true makes the view play its own
// "Appear" clip instead of showing its parts.
#include <concepts>

namespace Tillbrook::Game {

// Every dialog data record has an IsFirstShow flag; records are plain values of each feature.
template <class T>
concept IBaseDialogData = std::copy_constructible<T> && requires(T t) {
  { t.IsFirstShow } -> std::convertible_to<bool>;
};

struct BaseDialogData {
  bool IsFirstShow = false;
};

}  // namespace Tillbrook::Game
