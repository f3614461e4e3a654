// The sounds that scene objects play by themselves: particles when they start and when they die,
// and an animation clip through its events.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "services/sound/SoundKey.h"
#include "ui/framework/SoundHooks.h"
#include "ui/framework/Soundpad.h"
#include "ui/framework/UiServices.h"

namespace {

using namespace Tillbrook::Game;

// Records which sound keys the hooks ask for, without playing anything. Heard puts its own
// functions into the static UiServices hooks for as long as it lives, and whatever a component
// requests lands in one of its two lists. Those functions hold the address of the Heard object, so
// it must not be moved, and its destructor empties the hooks before the next test. Particles are
// driven by engine steps, while clip events and pad keys are passed in directly.
struct Heard {
  std::vector<SoundKey> sounds, music;
  Heard() {
    UiServices::dialogSound = [this](SoundKey k) { sounds.push_back(k); };
    UiServices::dialogMusic = [this](SoundKey k) { music.push_back(k); };
  }
  ~Heard() {
    UiServices::dialogSound = nullptr;
    UiServices::dialogMusic = nullptr;
  }
};

TEST(SoundHooks, ParticlesPlayAtEveryRunOfTheirDurationWhileTheyPlayAndOnceForAFrameOfDeaths) {
  Platform::Engine engine;
  Heard heard;
  auto fx = Platform::SceneObject::Create("Fx");
  auto* particles = fx->AddComponent<Platform::ParticleSystem>();
  particles->duration = 2;
  particles->looping = true;
  // Far longer than the eight seconds simulated, so no particle dies of age and the only deaths
  // are those caused by Clear.
  particles->startLifetime = 100;
  auto* onStart = fx->AddComponent<ParticleSoundOnStart>();
  onStart->soundKey = SoundKey::FortuneWheelFireworks;
  onStart->repeatMode = ParticleSoundOnStart::RepeatMode::ON_DURATION;
  auto* onDeath = fx->AddComponent<ParticleSoundOnDeath>();
  onDeath->soundKey = SoundKey::CoinsCount;
  particles->Play();
  for (int i = 0; i < 5 * 20; ++i) engine.Step(0.05f);  // five seconds: at 0, 2 and 4
  EXPECT_EQ(std::count(heard.sounds.begin(), heard.sounds.end(), SoundKey::FortuneWheelFireworks), 3);
  particles->Stop();
  // Three seconds is longer than one duration of 2, so a repeat that ignored the stop would be
  // heard here.
  for (int i = 0; i < 3 * 20; ++i) engine.Step(0.05f);
  EXPECT_EQ(std::count(heard.sounds.begin(), heard.sounds.end(), SoundKey::FortuneWheelFireworks), 3) << "stopped: silent";

  particles->Emit(5);
  // A frame with the five particles alive comes first, so that the next one has a drop in their
  // number to notice.
  engine.Step(0.05f);
  particles->Clear();  // five die in one frame
  engine.Step(0.05f);
  // The extra frame shows that the death sound is not repeated once the count rests at zero.
  engine.Step(0.05f);
  EXPECT_EQ(std::count(heard.sounds.begin(), heard.sounds.end(), SoundKey::CoinsCount), 1);
}

TEST(SoundHooks, AnAnimationsEventsPlayTheirSoundOrMusicByNameOrNumber) {
  Platform::Engine engine;
  Heard heard;
  auto o = Platform::SceneObject::Create("Clip");
  auto* handler = o->AddComponent<AnimationSoundEventHandler>();
  // The key is given by name here, with the number left 0; the music event below leaves the string
  // blank and gives the number instead.
  Platform::ClipEvent sound{0, "PlaySound", 0, 0, "CardMiss"};
  Platform::ClipEvent music{0, "PlayMusic", static_cast<int>(SoundKey::MainSoundtrack), 0, ""};
  Platform::ClipEvent other{0, "Shake", 0, 0, ""};
  EXPECT_TRUE(handler->OnClipEvent(sound));
  EXPECT_TRUE(handler->OnClipEvent(music));
  EXPECT_FALSE(handler->OnClipEvent(other)) << "not its event";
  EXPECT_EQ(heard.sounds, std::vector<SoundKey>{SoundKey::CardMiss});
  EXPECT_EQ(heard.music, std::vector<SoundKey>{SoundKey::MainSoundtrack});
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(Soundpad, ShowsTheKeysNineToAPageAndPlaysTheTappedOneWithTheMusicSilentWhileItShows) {
  Platform::Engine engine;
  Heard heard;
  std::vector<float> volumes;
  // Heard does not restore this hook, and it refers to a local vector, so the test clears it
  // itself at the end.
  UiServices::musicVolume = [&](float v) { volumes.push_back(v); };
  auto root = Platform::SceneObject::Create("Root");
  SoundpadContainer* pad = SoundpadContainer::Create(*root);
  pad->gameObject().SetActive(true);
  EXPECT_EQ(pad->labels[0]->text(), SoundKeyName(AllSoundKeys()[0]));
  // On page 0 the key 3 plays index 2. Minus turns to page 1, where the key 1 plays index 1 * 9 +
  // 0 = 9.
  pad->OnKey('3');
  pad->OnKey('-');
  pad->OnKey('1');
  EXPECT_EQ(heard.sounds, (std::vector<SoundKey>{AllSoundKeys()[2], AllSoundKeys()[9]}));
  // The first plus goes back from page 1 to page 0 and the second has nowhere to go.
  pad->OnKey('+');
  pad->OnKey('+');
  EXPECT_EQ(pad->page(), 0) << "the first page is the first";
  pad->SetPage(1000);
  EXPECT_EQ(pad->page(), pad->LastPage());
  // What remains after the full pages: 20 keys, for example, would fill pages 0 and 1 and leave 20
  // - 18 = 2 buttons on page 2.
  const size_t onLast = AllSoundKeys().size() - static_cast<size_t>(pad->LastPage()) * SoundpadContainer::kButtons;
  for (size_t i = 0; i < SoundpadContainer::kButtons; ++i)
    EXPECT_EQ(pad->buttons[i]->gameObject().activeSelf(), i < onLast) << "button " << i << " beyond the last key is hidden";
  pad->gameObject().SetActive(false);
  // Silenced on showing and restored on hiding, with no further calls from turning pages or
  // playing keys.
  EXPECT_EQ(volumes, (std::vector<float>{0, 1}));
  UiServices::musicVolume = nullptr;
}
#endif

}  // namespace
