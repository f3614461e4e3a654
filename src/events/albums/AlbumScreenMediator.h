#pragma once
// The base of the album screens' mediators. A screen takes no action while it appears or plays an
// animation of its own (a tap then would cut a replay or a flight short), and a screen shown from
// the dialogs' queue can ask for the saved records as they are now: it may have been queued before
// a payment, and showing or writing back what it was given then would pay again.
#include <functional>
#include <memory>
#include <optional>

#include "ui/framework/BaseDialogMediator.h"

namespace Tillbrook::Game {

template <class TDialog, class TData>
class AlbumScreenMediator : public BaseDialogMediator<TDialog, TData> {
 protected:
  bool IsIgnoringActions() const override {
    if (BaseDialogMediator<TDialog, TData>::IsIgnoringActions()) return true;
    const TDialog* d = this->Dialog();
    return d->IsAppearing() || d->IsWaitingAnimation();
  }

  // The screen's data read again, while this mediator lives; none once it has gone or when
  // `usable` finds the records empty (the event ended meanwhile).
  std::function<std::optional<TData>()> FreshData(std::function<bool(const TData&)> usable) {
    return [this, alive = std::weak_ptr<bool>(alive_), usable = std::move(usable)]() -> std::optional<TData> {
      if (auto a = alive.lock(); !a || !*a) return std::nullopt;
      TData fresh = this->GetData();
      if (usable && !usable(fresh)) return std::nullopt;
      return fresh;
    };
  }

  // False from the start of the mediator's destruction: the callbacks its screen holds check it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
