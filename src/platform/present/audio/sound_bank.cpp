#include "platform/present/audio/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace platform {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

/// A repeatable value in [-1, 1] for an integer and a seed.
double Hash(std::int64_t i, std::uint32_t seed) {
  auto x = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull + seed * 0xBF58476D1CE4E5B9ull;
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<double>(x >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

/// White noise: a fresh value per sample.
double Noise(double t, std::uint32_t seed) {
  return Hash(static_cast<std::int64_t>(std::llround(t * SoundBank::kFrequency)), seed);
}

/// Smooth noise with about `rate` changes a second: darker the lower the rate.
double ValueNoise(double t, double rate, std::uint32_t seed) {
  double x = t * rate;
  double cell = std::floor(x);
  double f = x - cell;
  f = f * f * (3.0 - 2.0 * f);
  auto i = static_cast<std::int64_t>(cell);
  return Hash(i, seed) * (1.0 - f) + Hash(i + 1, seed) * f;
}

double Sine(double t, double hz) { return std::sin(kTau * hz * t); }

/// Attack, hold, release envelope over a clip of `length` seconds.
double Envelope(double t, double length, double attack, double release) {
  if (t < 0.0 || t > length) return 0.0;
  double a = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  double r = release > 0.0 ? std::min(1.0, (length - t) / release) : 1.0;
  return std::max(0.0, std::min(a, r));
}

/// A struck sound: instant attack, exponential fall.
double Decay(double t, double start, double rate) {
  return t < start ? 0.0 : std::exp(-(t - start) * rate);
}

double Click(double t, double at, double hz, std::uint32_t seed) {
  double d = Decay(t, at, 180.0);
  return d * (0.6 * Sine(t - at, hz) + 0.4 * Noise(t, seed));
}

/// Frequency of a note counted in semitones from A4 (440 Hz), from a table:
/// the music asks for its notes on every sample.
double Note(int semitones) {
  constexpr int kLowest = -48;
  constexpr int kHighest = 48;
  static const std::array<double, kHighest - kLowest + 1> table = [] {
    std::array<double, kHighest - kLowest + 1> t{};
    for (int s = kLowest; s <= kHighest; ++s) {
      t[static_cast<std::size_t>(s - kLowest)] = 440.0 * std::pow(2.0, s / 12.0);
    }
    return t;
  }();
  if (semitones < kLowest || semitones > kHighest) return 440.0 * std::pow(2.0, semitones / 12.0);
  return table[static_cast<std::size_t>(semitones - kLowest)];
}

double Horn(double t) {
  double len = 1.2;
  double e = Envelope(t, len, 0.03, 0.12);
  double tone = std::tanh(2.5 * (Sine(t, 311.0) + 0.8 * Sine(t, 370.0)));
  return 0.55 * e * tone;
}

double Indicator(double t) {
  // One tick and one tock per 0.8 s cycle: the clip loops while the lamp blinks.
  return 0.8 * (Click(t, 0.0, 2200.0, 11) + 0.8 * Click(t, 0.4, 1700.0, 12));
}

double LightSwitch(double t) { return 0.9 * Click(t, 0.005, 1100.0, 21); }

double Wipers(double t) {
  double sweep = std::pow(std::sin(std::numbers::pi * t / 0.75), 2.0);
  double swish = ValueNoise(t, 3000.0, 31) * sweep * 0.35;
  double thunk = 0.4 * Decay(t, 0.74, 40.0) * Sine(t, 90.0);
  return swish + thunk;
}

double ParkBrake(double t) {
  double ratchet = 0.0;
  for (int i = 0; i < 8; ++i) ratchet += Click(t, 0.03 + i * 0.05, 2600.0, 40 + i);
  double hiss = t > 0.45 ? 0.3 * Envelope(t - 0.45, 0.35, 0.02, 0.25) * Noise(t, 49) : 0.0;
  return 0.6 * ratchet + hiss;
}

double Brake(double t) { return 0.45 * Envelope(t, 1.0, 0.01, 0.8) * Noise(t, 51); }

double Reverse(double t) {
  double phase = std::fmod(t, 1.0);
  return phase < 0.5 ? 0.5 * Envelope(phase, 0.5, 0.01, 0.02) * Sine(t, 1000.0) : 0.0;
}

double RadioChatter(double t, std::uint32_t voice) {
  double syllable = 0.5 + 0.5 * ValueNoise(t, 7.0, 60 + voice);
  double gate = syllable > 0.45 ? (syllable - 0.45) / 0.55 : 0.0;
  double pitch = 140.0 + 25.0 * voice;
  double voiced = std::tanh(2.0 * (Sine(t, pitch) + 0.5 * Sine(t, pitch * 2.7)));
  double staticNoise = 0.12 * Noise(t, 70 + voice);
  return Envelope(t, 2.5, 0.02, 0.1) * (0.45 * gate * voiced + staticNoise);
}

double TypingClick(double t) { return 0.7 * Click(t, 0.0, 3000.0, 81); }

double ButtonClick(double t) { return 0.7 * Click(t, 0.0, 1500.0, 82); }

double CoinChime(double t) {
  double first = Decay(t, 0.0, 9.0) * Sine(t, Note(14));    // B5
  double second = Decay(t, 0.08, 7.0) * Sine(t, Note(19));  // E6
  return Envelope(t, 0.6, 0.002, 0.05) * (0.4 * first + 0.4 * second);
}

double Purchase(double t) {
  const int notes[] = {3, 7, 10, 15};
  double v = 0.0;
  for (int i = 0; i < 4; ++i) v += Decay(t, i * 0.12, 6.0) * Sine(t, Note(notes[i]));
  return Envelope(t, 0.8, 0.002, 0.1) * 0.3 * v;
}

double Crash(double t) {
  double burst = Decay(t, 0.0, 5.0) * ValueNoise(t, 5000.0, 91);
  double thump = Decay(t, 0.0, 12.0) * Sine(t, 60.0);
  double rattle = Decay(t, 0.15, 9.0) * Noise(t, 92) * 0.3;
  return Envelope(t, 1.0, 0.001, 0.1) * (0.6 * burst + 0.5 * thump + rattle);
}

double Thunder(double t) {
  double crack = Decay(t, 0.0, 6.0) * ValueNoise(t, 4000.0, 101);
  double rumble = ValueNoise(t, 90.0, 102) * (0.6 + 0.4 * ValueNoise(t, 3.0, 103));
  double swell = Envelope(t, 3.5, 0.25, 2.0);
  return 0.45 * crack + 0.6 * swell * rumble;
}

double RainLoop(double t) {
  double hiss = 0.18 * ValueNoise(t, 8000.0, 111);
  // Thirty drops a second, each at a repeatable moment of its own slot; no
  // envelope, so the loop joins without a gap.
  auto slot = static_cast<std::int64_t>(t * 30.0);
  double at = (static_cast<double>(slot) + 0.5 + 0.45 * Hash(slot, 112)) / 30.0;
  double drops = 0.25 * Decay(t, at, 300.0) * Noise(t, 113);
  return hiss + drops;
}

double Door(double t) {
  double hiss = 0.35 * Envelope(t, 0.9, 0.02, 0.4) * Noise(t, 121);
  double thunk = 0.6 * Decay(t, 0.95, 25.0) * Sine(t, 70.0);
  return hiss + thunk;
}

double StopBell(double t) {
  // The bus's two-tone bell: ding, dong.
  double ding = Decay(t, 0.0, 6.0) * (Sine(t, 1318.5) + 0.35 * Sine(t, 2637.0));
  double dong = Decay(t, 0.35, 5.0) * (Sine(t, 1046.5) + 0.35 * Sine(t, 2093.0));
  return 0.35 * Envelope(t, 1.4, 0.005, 0.3) * (ding + dong);
}

double RoadNoise(double t) {
  // Tyres on asphalt: a dark rumble under a soft hiss, no envelope so it loops.
  double rumble = 0.45 * ValueNoise(t, 180.0, 131) + 0.25 * ValueNoise(t, 420.0, 132);
  double hiss = 0.12 * ValueNoise(t, 3000.0, 133);
  return rumble + hiss;
}

double EngineHum(double t) {
  // Every partial repeats a whole number of times in 2 s, so the loop has no seam.
  double wobble = 1.0 + 0.15 * Sine(t, 2.0);
  double v = Sine(t, 55.0) + 0.5 * Sine(t, 110.0) + 0.25 * Sine(t, 165.0) + 0.12 * Sine(t, 220.5);
  return 0.3 * wobble * v / 1.87;
}

/// A pad of three notes over a bass note, for one bar of the music.
double Chord(double t, int root, bool minor, double barStart, double barLength) {
  double local = t - barStart;
  if (local < 0.0 || local >= barLength) return 0.0;
  double e = Envelope(local, barLength, 0.08, 0.3);
  int third = minor ? 3 : 4;
  double pad = Sine(t, Note(root)) + Sine(t, Note(root + third)) + Sine(t, Note(root + 7));
  double bass = Sine(t, Note(root - 24));
  return e * (0.12 * pad + 0.2 * bass);
}

double Music(double t, const int (&roots)[4], const bool (&minor)[4], const int (&melody)[16],
             double bar, bool beat) {
  double v = 0.0;
  for (int i = 0; i < 4; ++i) v += Chord(t, roots[i], minor[i], i * bar, bar);
  double step = bar / 4.0;
  auto index = static_cast<int>(t / step) % 16;
  double local = std::fmod(t, step);
  if (melody[index] != 0) v += 0.15 * Decay(local, 0.0, 5.0) * Sine(t, Note(melody[index]));
  if (beat) {
    double kick = std::fmod(t, bar / 2.0);
    v += 0.3 * Decay(kick, 0.0, 30.0) * Sine(kick, 55.0 + 60.0 * Decay(kick, 0.0, 40.0));
    double hat = std::fmod(t + bar / 4.0, bar / 2.0);
    v += 0.05 * Decay(hat, 0.0, 80.0) * Noise(t, 131);
  }
  return v;
}

double MenuMusic(double t) {
  static const int roots[4] = {3, -2, 0, -4};  // C, G, A minor, F
  static const bool minor[4] = {false, false, true, false};
  static const int melody[16] = {15, 0, 19, 0, 22, 0, 19, 0, 17, 0, 15, 0, 12, 0, 14, 0};
  return Music(t, roots, minor, melody, 2.0, false);
}

double LevelMusic(double t) {
  static const int roots[4] = {0, -4, 3, -2};  // A minor, F, C, G
  static const bool minor[4] = {true, false, false, false};
  static const int melody[16] = {12, 15, 19, 15, 17, 15, 12, 0, 15, 19, 22, 19, 17, 14, 10, 0};
  return Music(t, roots, minor, melody, 2.0, true);
}

double PassengerChatter(double t) {
  double v = 0.0;
  for (std::uint32_t voice = 0; voice < 3; ++voice) {
    double gate = std::max(0.0, ValueNoise(t, 6.0 + voice, 140 + voice));
    double pitch = 170.0 + 45.0 * voice;
    v += gate * std::tanh(1.5 * (Sine(t, pitch) + 0.4 * Sine(t, pitch * 3.1)));
  }
  return Envelope(t, 2.0, 0.1, 0.3) * 0.2 * v;
}

double Cheer(double t) {
  double crowd = ValueNoise(t, 2500.0, 151) * (0.7 + 0.3 * ValueNoise(t, 12.0, 152));
  double whoop = Envelope(t, 1.2, 0.1, 0.5) * Sine(t, 600.0 + 300.0 * t);
  return Envelope(t, 2.0, 0.3, 0.8) * (0.45 * crowd + 0.15 * whoop);
}

double Swing(double t) {
  return 0.45 * std::pow(std::sin(std::numbers::pi * t / 0.3), 2.0) *
         ValueNoise(t, 1500.0 + 4000.0 * t, 161);
}

double Slash(double t) { return 0.6 * Decay(t, 0.0, 14.0) * ValueNoise(t, 6000.0, 171); }

double Win(double t) {
  const int notes[] = {3, 7, 10, 15};
  double v = 0.0;
  for (int i = 0; i < 4; ++i) {
    double at = i * 0.15;
    double hold = i == 3 ? 0.9 : 0.15;
    if (t >= at && t < at + hold) v += Envelope(t - at, hold, 0.01, 0.08) * Sine(t, Note(notes[i]));
  }
  return 0.35 * v;
}

struct Recipe {
  float seconds;
  std::function<double(double)> wave;
};

const std::map<std::string, Recipe>& Recipes() {
  static const std::map<std::string, Recipe> recipes = [] {
    std::map<std::string, Recipe> r;
    r["horn"] = {1.2f, Horn};
    r["indicator"] = {0.8f, Indicator};
    r["lights_on"] = {0.15f, LightSwitch};
    r["wipers"] = {1.5f, Wipers};
    r["park_brake"] = {0.8f, ParkBrake};
    r["brake"] = {1.0f, Brake};
    r["reverse"] = {1.0f, Reverse};
    for (std::uint32_t i = 0; i < 5; ++i) {
      r["radio_chatter_" + std::to_string(i)] = {2.5f,
                                                 [i](double t) { return RadioChatter(t, i); }};
    }
    r["typing_click"] = {0.04f, TypingClick};
    r["button_click"] = {0.06f, ButtonClick};
    r["coin_chime"] = {0.6f, CoinChime};
    r["purchase"] = {0.8f, Purchase};
    r["crash"] = {1.0f, Crash};
    r["thunder"] = {3.5f, Thunder};
    r["rain_loop"] = {4.0f, RainLoop};
    r["door"] = {1.2f, Door};
    r["engine_hum"] = {2.0f, EngineHum};
    r["road_noise"] = {3.0f, RoadNoise};
    r["stop_bell"] = {1.4f, StopBell};
    r["menu_music"] = {8.0f, MenuMusic};
    r["level_music"] = {8.0f, LevelMusic};
    r["passenger_chatter"] = {2.0f, PassengerChatter};
    r["cheer"] = {2.0f, Cheer};
    r["swing"] = {0.3f, Swing};
    r["slash"] = {0.25f, Slash};
    r["win"] = {1.5f, Win};
    return r;
  }();
  return recipes;
}

/// One sample of a recipe, as the clip holds it.
float SampleAt(const Recipe& recipe, std::size_t i) {
  auto v = static_cast<float>(recipe.wave(static_cast<double>(i) / SoundBank::kFrequency));
  return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

std::size_t SampleCount(const Recipe& recipe) {
  return static_cast<std::size_t>(
      std::llround(std::max(0.0f, recipe.seconds) * SoundBank::kFrequency));
}

/// The samples of a recipe. Every wave here is a pure function of time, so the
/// samples are made in slices on several threads (the long music loops would
/// otherwise hold up the scene that first asks for them); the samples are the
/// same as one thread would make.
std::vector<float> Synthesise(const Recipe& recipe) {
  std::size_t count = SampleCount(recipe);
  std::vector<float> samples(count);
  auto fill = [&samples, &recipe](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) samples[i] = SampleAt(recipe, i);
  };
  constexpr std::size_t kSlice = 8192;  // below this a thread costs more than it saves
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::size_t slice = std::max(kSlice, (count + workers - 1) / workers);
  std::vector<std::thread> helpers;
  for (std::size_t from = slice; from < count; from += slice) {
    helpers.emplace_back(fill, from, std::min(from + slice, count));
  }
  fill(0, std::min(slice, count));
  for (std::thread& t : helpers) t.join();
  return samples;
}

// ---------------------------------------------------------------- the cache
// Made samples are kept beside the saves (sounds/NAME.pcm), so a scene that
// needs them later reads them instead of making them again. A cached clip is
// used only when its header, its checksum and a spread of samples made afresh
// all agree: a changed recipe, a damaged file or a file of another version is
// made again and rewritten.

/// Raised whenever the file layout changes.
constexpr std::uint32_t kCacheVersion = 1;
constexpr char kMagic[4] = {'K', 'S', 'N', 'D'};
constexpr std::size_t kProbes = 64;

struct CacheHeader {
  char magic[4];
  std::uint32_t version;
  std::uint32_t frequency;
  std::uint32_t reserved;
  std::uint64_t count;
  std::uint64_t checksum;
};

std::uint64_t Checksum(const std::vector<float>& samples) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (float f : samples) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 0x100000001b3ull;
  }
  return h;
}

std::filesystem::path CacheFile([[maybe_unused]] const std::string& name) {
#ifdef __EMSCRIPTEN__
  // In the browser the saves folder is copied to the page's storage after
  // every save: megabytes of samples have no place there.
  return {};
#else
  if (Application::persistentDataPath.empty()) return {};
  return std::filesystem::path(Application::persistentDataPath) / "sounds" / (name + ".pcm");
#endif
}

/// The recipe's samples from the cache, or nothing when they are missing or don't match.
std::optional<std::vector<float>> ReadCached(const std::filesystem::path& file,
                                             const Recipe& recipe) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  CacheHeader h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
  std::size_t count = SampleCount(recipe);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kCacheVersion ||
      h.frequency != static_cast<std::uint32_t>(SoundBank::kFrequency) || h.count != count) {
    return std::nullopt;
  }
  std::vector<float> samples(count);
  auto bytes = static_cast<std::streamsize>(count * sizeof(float));
  if (!in.read(reinterpret_cast<char*>(samples.data()), bytes) || in.peek() != EOF) {
    return std::nullopt;
  }
  if (Checksum(samples) != h.checksum) return std::nullopt;
  for (std::size_t k = 0; count > 0 && k < kProbes; ++k) {
    std::size_t i = (count - 1) * k / (kProbes - 1);
    float fresh = SampleAt(recipe, i);
    if (std::memcmp(&fresh, &samples[i], sizeof fresh) != 0) return std::nullopt;
  }
  return samples;
}

/// Writes the cache file whole or not at all (a temporary file renamed over it).
void WriteCached(const std::filesystem::path& file, const std::vector<float>& samples) {
  static bool warned = false;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    CacheHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kCacheVersion;
    h.frequency = static_cast<std::uint32_t>(SoundBank::kFrequency);
    h.count = samples.size();
    h.checksum = Checksum(samples);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(float)));
    if (out.good()) {
      out.close();
      std::filesystem::rename(temp, file, ec);
      if (!ec) return;
    }
  }
  std::filesystem::remove(temp, ec);
  if (!warned) {
    warned = true;
    Log::Warning("The made sounds can't be kept in " + file.parent_path().string() +
                 "; they will be made again next time");
  }
}

/// The clip of a recipe: from the cache beside the saves when it holds it, else made now
/// (and kept there).
AudioClipPtr MakeClip(const std::string& name, const Recipe& recipe) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->frequency = SoundBank::kFrequency;
  clip->explicitLength = std::max(0.0f, recipe.seconds);
  std::filesystem::path file = CacheFile(name);
  if (!file.empty()) {
    if (auto cached = ReadCached(file, recipe)) {
      clip->samples = std::move(*cached);
      return clip;
    }
  }
  clip->samples = Synthesise(recipe);
  if (!file.empty()) WriteCached(file, clip->samples);
  return clip;
}

std::map<std::string, AudioClipPtr>& Made() {
  static std::map<std::string, AudioClipPtr> made;
  return made;
}

}  // namespace

AudioClipPtr SoundBank::Get(const std::string& name) {
  auto& made = Made();
  if (auto it = made.find(name); it != made.end()) return it->second;
  const auto& recipes = Recipes();
  auto recipe = recipes.find(name);
  if (recipe == recipes.end()) {
    Log::Warning("The sound bank has no sound named \"" + name + "\"");
    return nullptr;
  }
  AudioClipPtr clip = MakeClip(name, recipe->second);
  made[name] = clip;
  return clip;
}

bool SoundBank::Has(const std::string& name) { return Recipes().count(name) > 0; }

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, recipe] : Recipes()) n.push_back(name);
    return n;
  }();
  return names;
}

void SoundBank::Clear() { Made().clear(); }

}  // namespace platform
