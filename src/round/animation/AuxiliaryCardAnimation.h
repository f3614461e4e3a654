#pragma once
// A card's path animator. A clip on the card's own clip player drives normalised progress values
// (one per channel: "positionX", "positionY", "positionZ", "extraPositionX", "extraPositionY",
// "extraPositionZ", "rotation", "scale", "flip"); code chooses each channel's start and end at run
// time, and the animator writes the card's world position, rotation, scale and turn from them while
// it is shown. A channel whose start and end are equal moves around that value by progress times its
// amplitude (1 after Drop), so a wobble clip's progress reads as degrees.
//
// The position pairs: the first channel of each axis runs while its extra channel has not begun;
// once the extra channel's progress is above 0 the extra one takes over (a jump rises on the first
// and falls on the second).
//
// The rotation channel turns the card about x and in its plane (z); its y is left to the "flip"
// channel, which turns the card's flip part (0 face up, 180 face down). "extraRotation" pairs with
// "rotation" as the position pairs do: a flight that turns one way and then lands another.
//
// The clip's timed events "OnEvent" with the label's number reach onEvent as LabelsOfAnimation.
// Only rounds in the real animation mode give cards a path animator; Of() answers none otherwise.
#include <array>
#include <string>

#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class ClipPlayer;
class ClipState;
}  // namespace Platform

namespace Tillbrook::Game {

class AuxiliaryCardAnimation : public Platform::Component, public Platform::ClipEventReceiver {
 public:
  enum Channel {
    positionX,
    positionY,
    positionZ,
    extraPositionX,
    extraPositionY,
    extraPositionZ,
    rotation,
    scale,
    flip,
    extraRotation,
    kChannels
  };
  struct Track {
    bool active = false;
    Platform::Vector3 start, end;  // one value in x for the one-value channels
    float amplitude = 1;
    float progress = 0;
  };

  AuxiliaryCardAnimation();
  ~AuxiliaryCardAnimation() override;
  std::string ClassName() const override { return "AuxiliaryCardAnimation"; }

  // Clip curves name these channels; registered once, before any card clip is loaded.
  static void RegisterClipChannels();
  static const char* ChannelName(Channel channel);

  // The animator of a card, or none (no real animations in this round, or the card has no object).
  static AuxiliaryCardAnimation* Of(const BaseCard& card);

  Platform::Event<LabelsOfAnimation> onEvent;

  void SetCard(const CardPtr& card);
  CardPtr card() const { return card_.lock(); }
  Platform::ClipPlayer* clips() const;

  // Every channel inactive, progress 0, amplitude 1; the animator hidden.
  void Drop();
  void SetChannel(Channel channel, float start, float end);
  void SetChannel(Channel channel, Platform::Vector3 start, Platform::Vector3 end);
  void SetChannelEnd(Channel channel, float end);
  // How far a channel whose start and end are equal moves about its value (0: it stays put).
  void SetAmplitude(Channel channel, float amplitude);
  const Track& track(Channel channel) const { return tracks_[channel]; }
  void SetProgress(Channel channel, float progress);

  // While shown, every change of progress moves the card.
  void Show();
  void Hide();
  bool IsShown() const { return shown_; }

  // Resets the clip (speed, time), plays it; false when the card has no such clip.
  bool Play(const std::string& clip, float speed = 1, float time = 0);
  void StopClips();
  Platform::ClipState* State(const std::string& clip) const;

  bool OnClipEvent(const Platform::ClipEvent& e) override;
  // Writes the card from the active channels now.
  void Apply();

 protected:
  void OnDestroy() override;

 private:
  std::array<Track, kChannels> tracks_{};
  std::weak_ptr<BaseCard> card_;
  const BaseCard* registered_ = nullptr;
  bool shown_ = false;
};

}  // namespace Tillbrook::Game
