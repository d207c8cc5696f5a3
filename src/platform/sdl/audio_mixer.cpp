/*
 * Mixes the game's sounds in two halves that meet under one lock. The main thread copies emitters
 * and listener into a snapshot, and Submit stores it, replacing one not yet used. The next Mix
 * matches its voices to that snapshot in Reconcile, then renders and sums them and soft-clips the
 * result. Voices keep their own positions and gains, so several Mix calls can run on one snapshot.
 */
#include "platform/sdl/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/present/camera.h"

namespace platform::sdl {
namespace {

// A full fade takes 256 output frames, about 6 ms, because cutting a wave off at once would click.
constexpr float kFadeStep = 1.0f / 256.0f;

/// Linear up to 0.8, then a soft knee into ±1: loud mixes squash instead of crackling.
float SoftClip(float x) {
  float a = std::fabs(x);
  if (a <= 0.8f) return x;
  // An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95. The curve leaves 0.8 with slope 1, so
  // it joins the straight part without a corner.
  return std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f), x);
}

bool Audible(const AudioClipPtr& clip) {
  return clip && !clip->samples.empty() && clip->frequency > 0;
}

}  // namespace

std::vector<EmitterState> AudioMixer::CaptureEmitters() {
  std::vector<EmitterState> out;
  for (AudioSource* s : FindObjectsOfType<AudioSource>()) {
    if (!s->isActiveAndEnabled()) continue;
    // A paused clip is captured too; left out, its voice would be taken for a stopped one.
    bool main = s->clip && (s->isPlaying() || s->isPaused());
    if (!main && s->oneShots().empty()) continue;
    EmitterState e;
    e.id = s->lifeToken();
    e.position = s->transform().position();
    e.volume = s->effectiveVolume();
    e.spatialBlend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
    e.minDistance = std::max(0.01f, s->minDistance);
    e.maxDistance = std::max(e.minDistance, s->maxDistance);
    e.pitch = s->pitch;
    e.clip = s->clip;
    e.playing = s->isPlaying();
    e.paused = s->isPaused();
    e.loop = s->loop;
    e.time = s->time();
    for (const AudioSource::Voice& v : s->oneShots()) {
      e.shots.push_back({v.clip, v.volumeScale, v.time, v.startFrame});
    }
    out.push_back(std::move(e));
  }
  return out;
}

ListenerState AudioMixer::CaptureListener() {
  ListenerState l;
  if (Camera* cam = Camera::main()) {
    l.position = cam->transform().position();
    l.right = cam->transform().right();
  }
  l.paused = AudioListener::pause;
  return l;
}

Vec2 AudioMixer::Gains(const EmitterState& e, const ListenerState& listener) {
  Vec3 offset = e.position - listener.position;
  float distance = glm::length(offset);
  float attenuation = 1.0f;
  // Falls off as the inverse of distance and stops falling at maxDistance. With minDistance 1, a
  // distance of 4 gives 0.25, and a blend of 0.5 turns that into 0.625 of the volume.
  if (distance > e.minDistance) attenuation = e.minDistance / std::min(distance, e.maxDistance);
  float blend = std::clamp(e.spatialBlend, 0.0f, 1.0f);
  float gain = std::max(0.0f, e.volume) * (1.0f + (attenuation - 1.0f) * blend);
  // A sound directly to the right has pan 1 at full blend: the left gain drops to 0.3 and the
  // right keeps its full value. At the listener's own position there is no direction, so pan is 0.
  float pan = distance > 1e-4f ? glm::dot(offset / distance, listener.right) * blend : 0.0f;
  return Vec2{gain * (1.0f - 0.7f * std::max(pan, 0.0f)),
              gain * (1.0f - 0.7f * std::max(-pan, 0.0f))};
}

void AudioMixer::Submit(std::vector<EmitterState> emitters, const ListenerState& listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ = std::move(emitters);
  listener_ = listener;
  dirty_ = true;
}

AudioMixer::Voice* AudioMixer::Find(const Key& key) {
  for (Voice& v : voices_) {
    // A stopping voice no longer matches, so a sound that starts again gets a voice of its own
    // while the old one fades.
    if (!v.stopping && v.key == key) return &v;
  }
  return nullptr;
}

void AudioMixer::Reconcile() {
  std::vector<bool> seen(voices_.size(), false);
  auto mark = [&](Voice* v) {
    if (v >= voices_.data() && v < voices_.data() + seen.size())
      seen[static_cast<std::size_t>(v - voices_.data())] = true;
  };
  // New voices wait here until matching is done: growing voices_ earlier could move its elements
  // and break the pointers from Find and the indices in seen.
  std::vector<Voice> added;
  for (const EmitterState& e : pending_) {
    Vec2 gains = Gains(e, listener_);
    if (Audible(e.clip) && (e.playing || e.paused)) {
      Key key{e.id.get(), nullptr, 0, -1};
      double freq = e.clip->frequency;
      double length = static_cast<double>(e.clip->samples.size());
      double modelPos = std::max(0.0, static_cast<double>(e.time) * freq);
      Voice* v = Find(key);
      if (v && v->clip != e.clip) {
        // The emitter changed clips, so the old voice fades out while a new one is created below.
        v->stopping = true;
        v = nullptr;
      }
      if (v) {
        double diff = modelPos - v->position;
        // In a loop the shorter way round counts: in a 1000-sample clip, 990 against 10 is a drift
        // of -20, not 980.
        if (e.loop && length > 0.0) diff = std::remainder(diff, length);
        if (v->finished) {
          // The game still counts a finished sound as playing for a moment; only a start
          // from well before the end is a new play.
          if (modelPos < length - kResyncSeconds * freq) {
            v->finished = false;
            v->position = modelPos;
          }
        } else if (std::fabs(diff) > kResyncSeconds * freq) {
          v->position = modelPos;
        }
        v->pitch = e.pitch;
        v->loop = e.loop;
        v->paused = e.paused;
        // Only the target changes here; Render glides the gain to it.
        v->target = gains;
        mark(v);
      } else {
        Voice nv;
        nv.key = key;
        nv.owner = e.id;
        nv.clip = e.clip;
        nv.position = std::min(modelPos, length);
        nv.pitch = e.pitch;
        nv.loop = e.loop;
        nv.paused = e.paused;
        // Starting at the target avoids a glide up from silence that would soften the attack.
        nv.gain = nv.target = gains;
        added.push_back(std::move(nv));
      }
    }
    std::map<std::pair<const AudioClip*, int>, int> ordinals;
    for (const EmitterState::Shot& s : e.shots) {
      if (!Audible(s.clip)) continue;
      // Shots of one clip started in the same frame differ in nothing else, so they are numbered
      // 0, 1 and so on in list order to get separate keys.
      int ordinal = ordinals[{s.clip.get(), s.startFrame}]++;
      Key key{e.id.get(), s.clip.get(), s.startFrame, ordinal};
      Vec2 g = gains * std::max(0.0f, s.volumeScale);
      if (Voice* v = Find(key)) {
        v->pitch = e.pitch;
        v->target = g;
        mark(v);
        continue;
      }
      Voice nv;
      nv.key = key;
      nv.owner = e.id;
      nv.clip = s.clip;
      nv.position = std::max(0.0, static_cast<double>(s.time) * s.clip->frequency);
      nv.pitch = e.pitch;
      nv.gain = nv.target = g;
      added.push_back(std::move(nv));
    }
  }
  // A sound the game no longer plays (stopped, dropped, its emitter gone) fades out.
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (!seen[i]) voices_[i].stopping = true;
  }
  for (Voice& v : added) voices_.push_back(std::move(v));
}

void AudioMixer::Render(Voice& v, float* out, int frames) {
  if (v.paused || v.finished || frames <= 0) return;
  const std::vector<float>& s = v.clip->samples;
  std::size_t n = s.size();
  if (n == 0) {
    v.finished = true;
    return;
  }
  // Clip samples to advance per output frame: a 22050 Hz clip steps 0.5 at pitch 1 and 1.0 at
  // pitch 2. A negative pitch plays forwards at the same speed.
  double step = static_cast<double>(v.clip->frequency) / kSampleRate * std::fabs(v.pitch);
  if (step <= 0.0) return;
  Vec2 from = v.gain;
  Vec2 to = v.target;
  for (int i = 0; i < frames; ++i) {
    if (v.stopping) {
      v.fade -= kFadeStep;
      if (v.fade <= 0.0f) {
        v.fade = 0.0f;
        break;
      }
    }
    auto i0 = static_cast<std::size_t>(v.position);
    if (i0 >= n) i0 = n - 1;
    // Reads between samples: position 10.25 blends 0.75 of sample 10 with 0.25 of sample 11. The
    // last sample blends into the first in a loop, otherwise into silence.
    double frac = v.position - static_cast<double>(i0);
    float next = i0 + 1 < n ? s[i0 + 1] : (v.loop ? s[0] : 0.0f);
    float x = static_cast<float>(s[i0] * (1.0 - frac) + next * frac) * v.fade;
    // Reaches 1 on the last frame, so the gain moves evenly over the buffer instead of jumping
    // when a snapshot changes it.
    float t = static_cast<float>(i + 1) / static_cast<float>(frames);
    Vec2 g = from + (to - from) * t;
    out[2 * i] += x * g.x;
    out[2 * i + 1] += x * g.y;
    v.position += step;
    if (v.position >= static_cast<double>(n)) {
      if (v.loop) {
        // Keeping the overshoot holds the loop in time: 1000.5 in a 1000-sample clip continues at
        // 0.5.
        v.position = std::fmod(v.position, static_cast<double>(n));
      } else {
        v.finished = true;
        break;
      }
    }
  }
  v.gain = to;
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  // Render only adds to the buffer, and a paused listener returns early, so it must start out
  // silent.
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  if (dirty_) {
    Reconcile();
    dirty_ = false;
  }
  // Voices are neither advanced nor faded during a pause, so they resume where they were.
  if (listener_.paused) return;
  for (Voice& v : voices_) Render(v, out, frames);
  // A voice that has merely finished stays until a snapshot drops its sound. Removed sooner, it
  // would be created again by the next snapshot that still lists the sound.
  std::erase_if(voices_,
                [](const Voice& v) { return v.stopping && (v.fade <= 0.0f || v.finished); });
  for (int i = 0; i < frames * kChannels; ++i) out[i] = SoftClip(out[i]);
}

std::vector<float> AudioMixer::Mix(int frames) {
  // A negative count is taken as 0 and gives an empty buffer.
  std::vector<float> buffer(static_cast<std::size_t>(std::max(0, frames)) * kChannels);
  Mix(buffer.data(), frames);
  return buffer;
}

int AudioMixer::voiceCount() {
  // The audio thread adds and removes voices under this same lock.
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

}  // namespace platform::sdl
