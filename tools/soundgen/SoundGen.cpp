// soundgen: writes the game's own sound set, one WAV file per file name of the sound configuration,
// each synthesized from a short recipe (tones, noise, envelopes), so the build carries no recorded
// sound of anyone's.
//
//   soundgen --config assets/resources/Sounds/SoundConfig.json --out build/dev/src/assets/Resources/Sounds
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Noise };

struct Note {
  double start;    // seconds
  double length;   // seconds
  double freq;     // Hz (start)
  double freqEnd;  // Hz (end; a slide when it differs)
  double gain;     // 0..1
  Wave wave = Wave::Sine;
};

using Samples = std::vector<double>;

void Render(Samples& out, const Note& n, std::mt19937& random) {
  const size_t first = static_cast<size_t>(n.start * kRate);
  const size_t count = static_cast<size_t>(n.length * kRate);
  if (out.size() < first + count) out.resize(first + count, 0.0);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(count);
    const double f = n.freq + (n.freqEnd - n.freq) * t;
    phase += 2 * kPi * f / kRate;
    double v = 0;
    switch (n.wave) {
      case Wave::Sine: v = std::sin(phase); break;
      case Wave::Triangle: v = 2 / kPi * std::asin(std::sin(phase)); break;
      case Wave::Square: v = std::sin(phase) >= 0 ? 0.6 : -0.6; break;
      case Wave::Noise: v = noise(random); break;
    }
    // A fast attack and an exponential fall keep every sound free of clicks.
    const double attack = std::min(1.0, static_cast<double>(i) / (0.004 * kRate));
    const double release = std::exp(-4.0 * t) * std::min(1.0, static_cast<double>(count - i) / (0.01 * kRate));
    out[first + i] += v * n.gain * attack * release;
  }
}

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The recipe of a file name; an unknown name gets a soft blip, so every configured file exists.
std::vector<Note> Recipe(const std::string& name) {
  auto chime = [](std::initializer_list<double> notes, double step, double len, double gain, Wave w = Wave::Sine) {
    std::vector<Note> v;
    double t = 0;
    for (double m : notes) {
      v.push_back({t, len, Midi(m), Midi(m), gain, w});
      v.push_back({t, len, Midi(m + 12), Midi(m + 12), gain * 0.3, Wave::Sine});
      t += step;
    }
    return v;
  };
  if (name == "click") return {{0, 0.05, 1800, 1200, 0.5, Wave::Triangle}};
  if (name == "dialog_open") return {{0, 0.18, 500, 900, 0.35, Wave::Sine}};
  if (name == "dialog_close") return {{0, 0.16, 800, 450, 0.35, Wave::Sine}};
  if (name == "card_miss") return {{0, 0.22, 220, 140, 0.45, Wave::Square}, {0, 0.08, 0, 0, 0.15, Wave::Noise}};
  if (name == "card_undo") return {{0, 0.15, 700, 350, 0.35, Wave::Triangle}};
  if (name == "card_draw") return {{0, 0.12, 0, 0, 0.22, Wave::Noise}, {0.02, 0.1, 1200, 900, 0.15, Wave::Sine}};
  if (name.rfind("card_drop_", 0) == 0) {
    // Each card of a run a semitone higher than the last.
    const int n = std::stoi(name.substr(10));
    return {{0, 0.06, 0, 0, 0.2, Wave::Noise},
            {0.01, 0.2, Midi(64 + n), Midi(64 + n), 0.4, Wave::Triangle},
            {0.01, 0.2, Midi(76 + n), Midi(76 + n), 0.12, Wave::Sine}};
  }
  if (name == "coins_spawn") return chime({88, 91, 95}, 0.05, 0.15, 0.25);
  if (name == "coins_count") return chime({93, 96}, 0.04, 0.1, 0.2);
  if (name == "chest_reveal") return chime({60, 64, 67, 72}, 0.09, 0.35, 0.3, Wave::Triangle);
  if (name == "chest_open") return {{0, 0.25, 0, 0, 0.25, Wave::Noise}, {0.1, 0.6, Midi(72), Midi(84), 0.3, Wave::Sine}};
  if (name == "bonus_reveal") return chime({76, 79, 83}, 0.07, 0.25, 0.3);
  if (name == "unlock") return {{0, 0.08, 0, 0, 0.3, Wave::Noise}, {0.06, 0.25, Midi(79), Midi(79), 0.35, Wave::Triangle}};
  // A purchase: a coin's clink, then a rising two-note chime; the finishing one rings on longer.
  if (name == "purchase") {
    auto v = chime({79, 84}, 0.07, 0.25, 0.28);
    v.insert(v.begin(), {0, 0.05, 2600, 2200, 0.2, Wave::Triangle});
    return v;
  }
  if (name == "purchase_big") {
    auto v = chime({72, 76, 79, 84, 88}, 0.08, 0.45, 0.26, Wave::Triangle);
    v.insert(v.begin(), {0, 0.05, 2600, 2200, 0.2, Wave::Triangle});
    return v;
  }
  // A place comes into bloom: a soft upward sweep under a bright arpeggio.
  if (name == "glade_unlock") {
    auto v = chime({67, 71, 74, 79, 83, 86}, 0.09, 0.4, 0.24);
    v.push_back({0, 0.6, Midi(55), Midi(67), 0.18, Wave::Sine});
    return v;
  }
  if (name == "stars_spawn") return chime({84, 88, 91, 96}, 0.05, 0.2, 0.22);
  if (name == "reward") return chime({67, 71, 74, 79}, 0.08, 0.3, 0.3, Wave::Triangle);
  if (name == "streak_3") return chime({72, 76, 79}, 0.08, 0.25, 0.3);
  if (name == "streak_4") return chime({72, 76, 79, 84}, 0.08, 0.25, 0.3);
  if (name == "streak_5") return chime({72, 76, 79, 84, 88}, 0.08, 0.25, 0.3);
  if (name == "win_short") return chime({67, 72, 76, 79}, 0.1, 0.4, 0.3, Wave::Triangle);
  if (name == "win") {
    auto v = chime({60, 64, 67, 72, 76, 79, 84}, 0.11, 0.5, 0.28, Wave::Triangle);
    for (int i = 0; i < 3; ++i) v.push_back({0.9 + i * 0.25, 0.4, 0, 0, 0.18, Wave::Noise});
    return v;
  }
  if (name == "wheel_spin") {
    // The pointer ticking over the pegs, fast at first and slower as the wheel runs down.
    std::vector<Note> v;
    double t = 0, gap = 0.045;
    while (t < 2.4) {
      v.push_back({t, 0.03, 2400, 1800, 0.3, Wave::Triangle});
      v.push_back({t, 0.012, 0, 0, 0.12, Wave::Noise});
      t += gap;
      gap *= 1.06;
    }
    return v;
  }
  if (name == "wheel_stop")
    return {{0, 0.1, 160, 90, 0.45, Wave::Sine},
            {0.05, 0.45, Midi(79), Midi(79), 0.3, Wave::Triangle},
            {0.05, 0.45, Midi(91), Midi(91), 0.1, Wave::Sine}};
  if (name == "lose") {
    // Three falling minor steps ending low: the coins at stake.
    std::vector<Note> v;
    double t = 0;
    for (double m : {69.0, 65.0, 62.0, 57.0}) {
      v.push_back({t, 0.32, Midi(m), Midi(m) * 0.98, 0.3, Wave::Triangle});
      t += 0.16;
    }
    return v;
  }
  // The coin slots: the reels' rattle (short and long), their stops, a seven's ring, the wins by size,
  // a card turning, a completed collection, the jackpot's fanfare and the bet's steps.
  if (name == "slots_reel" || name == "slots_reel_long") {
    std::vector<Note> v;
    const double length = name == "slots_reel" ? 1.6 : 3.0;
    for (double t = 0; t < length; t += 0.06) {
      v.push_back({t, 0.025, 1500, 1300, 0.18, Wave::Triangle});
      v.push_back({t, 0.015, 0, 0, 0.08, Wave::Noise});
    }
    return v;
  }
  if (name == "slots_stop") return {{0, 0.09, 220, 120, 0.45, Wave::Square}, {0, 0.05, 0, 0, 0.2, Wave::Noise}};
  if (name == "slots_stop_last")
    return {{0, 0.12, 200, 100, 0.5, Wave::Square},
            {0, 0.06, 0, 0, 0.25, Wave::Noise},
            {0.05, 0.2, Midi(72), Midi(72), 0.2, Wave::Sine}};
  if (name == "slots_seven") return chime({84, 91}, 0.05, 0.3, 0.3);
  if (name == "slots_combo_short") return chime({72, 76, 79}, 0.07, 0.3, 0.3, Wave::Triangle);
  if (name == "slots_combo_long") return chime({72, 76, 79, 84, 88, 91}, 0.07, 0.4, 0.28, Wave::Triangle);
  if (name == "slots_combo_jackpot" || name == "slots_jackpot_dialog") {
    auto v = chime({60, 67, 72, 76, 79, 84, 88, 91, 96}, 0.09, 0.5, 0.26, Wave::Triangle);
    for (int i = 0; i < 4; ++i) v.push_back({0.8 + i * 0.2, 0.3, 0, 0, 0.15, Wave::Noise});
    return v;
  }
  if (name == "slots_card_turn") return {{0, 0.1, 600, 1400, 0.3, Wave::Triangle}};
  if (name == "slots_collection") return chime({76, 79, 83, 88}, 0.08, 0.35, 0.3);
  if (name.rfind("slots_bet_", 0) == 0) {
    const int n = std::stoi(name.substr(10));
    return chime({static_cast<double>(67 + 2 * n)}, 0.05, 0.12, 0.3);
  }
  // The board games: the dice rattle in the hand, land with a knock, and the pointer ticks cell by
  // cell; the vegetables' watering can pours.
  if (name == "dice_throw") {
    std::vector<Note> v;
    for (int i = 0; i < 7; ++i) v.push_back({i * 0.045, 0.03, 0, 0, 0.22 - i * 0.02, Wave::Noise});
    v.push_back({0, 0.3, 700, 400, 0.08, Wave::Triangle});
    return v;
  }
  if (name == "dice_drop") return {{0, 0.12, 180, 90, 0.5, Wave::Square}, {0, 0.06, 0, 0, 0.3, Wave::Noise}};
  if (name == "dice_step") return {{0, 0.06, 950, 700, 0.35, Wave::Triangle}};
  if (name == "pour") {
    std::vector<Note> v{{0, 0.6, 0, 0, 0.12, Wave::Noise}};
    for (int i = 0; i < 5; ++i) v.push_back({0.05 + i * 0.1, 0.08, Midi(84 - i * 2), Midi(80 - i * 2), 0.1, Wave::Sine});
    return v;
  }
  if (name == "music_map" || name == "music_round" || name == "music_board") {
    // Eight bars of a gentle arpeggio over a bass line, a loop that ends where it began.
    // The board's tune is the map's chords, livelier.
    const bool map = name == "music_map" || name == "music_board";
    const std::vector<std::vector<double>> chords =
        map ? std::vector<std::vector<double>>{{60, 64, 67}, {57, 60, 64}, {65, 69, 72}, {67, 71, 74}}
            : std::vector<std::vector<double>>{{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59}};
    const double beat = name == "music_board" ? 0.2 : map ? 0.25 : 0.35;
    std::vector<Note> v;
    double t = 0;
    for (int bar = 0; bar < 8; ++bar) {
      const auto& c = chords[bar % 4];
      v.push_back({t, beat * 8, Midi(c[0] - 24), Midi(c[0] - 24), 0.22, Wave::Sine});
      for (int step = 0; step < 8; ++step) {
        const double m = c[step % 3] + (step >= 4 ? 12 : 0);
        v.push_back({t + step * beat, beat * 1.8, Midi(m), Midi(m), 0.12, map ? Wave::Triangle : Wave::Sine});
      }
      t += beat * 8;
    }
    return v;
  }
  return {{0, 0.1, 900, 900, 0.25, Wave::Sine}};
}

bool WriteWav(const std::filesystem::path& path, const Samples& samples) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  double peak = 0;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  const double scale = peak > 0.9 ? 0.9 / peak : 1.0;
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (double s : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * scale * 32767.0))));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string config, outDir, stamp;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--config")
      config = argv[i + 1];
    else if (a == "--out")
      outDir = argv[i + 1];
    else if (a == "--stamp")
      stamp = argv[i + 1];
  }
  if (config.empty() || outDir.empty()) {
    std::fprintf(stderr, "usage: soundgen --config SoundConfig.json --out DIR [--stamp FILE]\n");
    return 2;
  }
  std::ifstream in(config);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    std::fprintf(stderr, "soundgen: %s is not a sound configuration\n", config.c_str());
    return 1;
  }
  std::set<std::string> files;
  for (const char* table : {"sounds", "music"})
    if (j.contains(table))
      for (const auto& [key, entry] : j[table].items())
        if (entry.is_object() && entry.contains("file") && entry["file"].is_string())
          files.insert(entry["file"].get<std::string>());
  std::filesystem::create_directories(outDir);
  std::mt19937 random(7);  // the same files on every build
  for (const std::string& file : files) {
    Samples samples;
    for (const Note& n : Recipe(file)) Render(samples, n, random);
    if (!WriteWav(std::filesystem::path(outDir) / (file + ".wav"), samples)) {
      std::fprintf(stderr, "soundgen: cannot write %s.wav\n", file.c_str());
      return 1;
    }
  }
  if (!stamp.empty()) std::ofstream(stamp) << files.size() << "\n";
  return 0;
}
