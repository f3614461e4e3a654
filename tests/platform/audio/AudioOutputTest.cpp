/*
 * Checks the audio outputs without audible sound, using short silent wave files written to the
 * temp folder. The null output keeps lists of the sounds and music it would have played, so most
 * rules are tested on it: enable switches, unknown keys, missing files and folder registration.
 * The SDL output is opened on the dummy driver to exercise the real mixer. Captured log lines show
 * that a failure is reported once, however often the key is played.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

// A short mono 16-bit WAV of silence.
std::string WriteWav(const std::string& name) {
  // The name may include a subfolder, which must exist before the call.
  const auto path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream out(path, std::ios::binary);
  // 2205 samples at 22050 per second are 0.1 s, or 4410 bytes of data.
  const uint32_t rate = 22050, samples = 2205, bytes = samples * 2;
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 4410 of data
  // is 4446.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The 16-byte format block follows: PCM, one channel, sample rate, bytes per second, bytes per
  // frame, bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  std::vector<char> zero(bytes, 0);
  out.write(zero.data(), static_cast<std::streamsize>(zero.size()));
  return path;
}

// Counts log lines, not occurrences: a line that names the text twice adds one.
size_t Mentions(const LogCapture& log, const std::string& what) {
  size_t n = 0;
  for (const auto& l : log.Lines())
    if (l.message.find(what) != std::string::npos) ++n;
  return n;
}

TEST(NullAudio, RecordsWhatWouldBeHeardAndHonoursTheSwitches) {
  NullAudioOutput a;
  const std::string click = WriteWav("tb_click.wav");
  a.RegisterSound("Click", click);
  a.RegisterMusic("Map", click);
  EXPECT_TRUE(a.PlaySound("Click"));
  a.SetSoundEnabled(false);
  EXPECT_FALSE(a.PlaySound("Click"));
  a.SetSoundEnabled(true);
  EXPECT_TRUE(a.PlaySound("Click"));
  // The play refused while sound was off leaves no record, so two entries remain of three calls.
  EXPECT_EQ(a.playedSounds(), (std::vector<std::string>{"Click", "Click"}));

  a.SetMusicEnabled(false);
  // A refused request is still remembered, and switching music on again starts it.
  EXPECT_FALSE(a.PlayMusic("Map"));
  EXPECT_TRUE(a.startedMusic().empty());
  a.SetMusicEnabled(true);  // what was asked for while off starts now
  EXPECT_EQ(a.startedMusic(), (std::vector<std::string>{"Map"}));
  EXPECT_TRUE(a.musicPlaying());
  EXPECT_TRUE(a.PlayMusic("Map"));
  EXPECT_EQ(a.startedMusic().size(), 1u) << "the same track is not restarted";
  a.StopMusic();
  EXPECT_FALSE(a.musicPlaying());
  std::filesystem::remove(click);
}

TEST(NullAudio, UnknownKeysAndMissingFilesAreReportedOnce) {
  NullAudioOutput a;
  LogCapture log;
  EXPECT_FALSE(a.PlaySound("MechanicBasketCatch7"));
  EXPECT_FALSE(a.PlaySound("MechanicBasketCatch7"));
  EXPECT_EQ(Mentions(log, "MechanicBasketCatch7"), 1u);
  // The log was opened earlier, so the count below covers the registration as well as both plays.
  a.RegisterSound("Gone", "/nonexistent/gone.wav");
  a.PlaySound("Gone");
  a.PlaySound("Gone");
  EXPECT_EQ(Mentions(log, "/nonexistent/gone.wav"), 1u);
}

TEST(Audio, FolderGivesKeysByFileName) {
  const auto dir = std::filesystem::temp_directory_path() / "tb_sounds";
  std::filesystem::create_directories(dir);
  const std::string a = WriteWav("tb_sounds/CardTake3.wav");
  // Must be skipped by the folder scan, which is why one file is registered and not two.
  std::ofstream(dir / "readme.txt") << "not a sound";
  NullAudioOutput out;
  EXPECT_EQ(out.RegisterFolder(dir.string()), 1);
  EXPECT_TRUE(out.HasSound("CardTake3"));
  std::filesystem::remove_all(dir);
}

TEST(SdlAudio, PlaysThroughTheMixerAndSurvivesBadFiles) {
  // Silent by default: the dummy driver, unless a run asks for a real one (then it is left alone).
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The call above doesn't overwrite an existing value, so a driver chosen from outside shows up
  // here and skips the test.
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL's dummy audio driver";
  std::string error;
  auto out = SdlAudioOutput::Open(&error);
  ASSERT_TRUE(out) << error;
  const std::string click = WriteWav("tb_mix_click.wav");
  const std::string broken = (std::filesystem::temp_directory_path() / "tb_broken.wav").string();
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // file is registered.
  std::ofstream(broken) << "this is no wave";
  out->RegisterSound("Click", click);
  out->RegisterSound("Broken", broken);
  out->RegisterMusic("Theme", click);
  EXPECT_TRUE(out->PlaySound("Click"));
  // Opened after the first successful play, so only the two failing plays can add to the count.
  LogCapture log;
  EXPECT_FALSE(out->PlaySound("Broken"));
  EXPECT_FALSE(out->PlaySound("Broken"));
  EXPECT_EQ(Mentions(log, broken), 1u);
  EXPECT_TRUE(out->PlayMusic("Theme"));
  out->SetMusicVolume(0.5f);
  out->SetMusicEnabled(false);
  EXPECT_FALSE(out->musicPlaying());
  // The output goes first, so the mixer is finished with the files before they are deleted.
  out.reset();
  std::filesystem::remove(click);
  std::filesystem::remove(broken);
}

TEST(Audio, CreateFallsBackToSilence) {
  std::string reason;
  // The flag asks for a headless run, and reason tells the caller why the null output was chosen.
  auto a = AudioOutput::Create(true, &reason);
  EXPECT_STREQ(a->name(), "null");
  EXPECT_EQ(reason, "headless by request");
}

}  // namespace
}  // namespace Platform
