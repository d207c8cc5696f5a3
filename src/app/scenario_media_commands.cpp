// Commands that look at what a player would hear and see: sounds, animator
// states, the sky and what was shared.
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario_commands.h"
#include "platform/core/game_object.h"
#include "platform/present/animator.h"
#include "platform/present/audio/audio.h"
#include "platform/present/render_settings.h"
#include "platform/services/share.h"

namespace game::app {
namespace {

// Dumping as JSON supplies the quotes and escapes, so names with quotes or line breaks stay
// readable on one line.
std::string Quote(const std::string& text) { return nlohmann::json(text).dump(); }

/// The object at `path`, inactive ones included; fails the command when there is none.
platform::GameObject* Find(ScenarioContext& ctx, const std::string& path) {
  platform::GameObject* go = platform::FindObject(path, true);
  if (!go) ctx.Fail("no object at " + Quote(path));
  return go;
}

// An emitter sounds when its own clip is running or at least one one-shot is still active; either
// alone is enough.
bool Sounding(const platform::AudioSource& s) { return s.isPlaying() || s.activeOneShots() > 0; }

/// What the emitters at and below an object are doing, for messages.
std::string DescribeSounds(const std::vector<platform::AudioSource*>& sources) {
  // Lists only the emitters that are sounding, for example "horn" on "Bus", "one-shot" on "Door".
  // With none it says "silence", so the message never ends in nothing.
  std::string found;
  for (const platform::AudioSource* s : sources) {
    if (!Sounding(*s)) continue;
    if (!found.empty()) found += ", ";
    // The running clip gives the name even if one-shots play over it. An emitter with only
    // one-shots active, or with no clip set, is called "one-shot".
    found += Quote(s->isPlaying() && s->clip ? s->clip->name : "one-shot") + " on " +
             Quote(s->objectName());
  }
  return found.empty() ? "silence" : found;
}

// One emitter's settings, its present state and its history. The "played" list comes from
// history(), the same record that `expect sound ... played` searches.
nlohmann::json SoundJson(const platform::AudioSource& s) {
  nlohmann::json played = nlohmann::json::array();
  for (const auto& r : s.history()) {
    played.push_back(
        {{"clip", r.clip}, {"at", r.at}, {"oneShot", r.oneShot}, {"volumeScale", r.volumeScale}});
  }
  return {{"object", s.objectName()},
          {"clip", s.clip ? nlohmann::json(s.clip->name) : nlohmann::json(nullptr)},
          {"playing", s.isPlaying()},
          {"time", s.time()},
          {"loop", s.loop},
          {"volume", s.volume},
          {"pitch", s.pitch},
          {"oneShots", s.activeOneShots()},
          {"played", played}};
}

// Both ways to fail, no object and no animator on it, are reported here, so callers only return on
// null.
platform::Animator* FindAnimator(ScenarioContext& ctx, const std::string& path) {
  platform::GameObject* go = Find(ctx, path);
  if (!go) return nullptr;
  auto* animator = go->GetComponent<platform::Animator>();
  if (!animator) ctx.Fail(Quote(path) + " has no animator");
  return animator;
}

// Compares exactly, with no tolerance. An unknown operator gives false, so the caller has to check
// the operator first or it would look like a mismatch.
bool CompareNumbers(double found, const std::string& op, double wanted) {
  if (op == "==") return found == wanted;
  if (op == "!=") return found != wanted;
  if (op == "<") return found < wanted;
  if (op == "<=") return found <= wanted;
  if (op == ">") return found > wanted;
  if (op == ">=") return found >= wanted;
  return false;
}

/// expect sound pitch PATH OP VALUE: the pitch of the emitter on PATH (the engine's follows its revs).
void ExpectSoundPitch(ScenarioContext& ctx) {
  if (!ctx.ArgCount(3)) return;
  const std::string& op = ctx.args()[1];
  // Checked before anything is looked up, so a wrong operator is named as such and doesn't surface
  // as a wrong pitch.
  if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=") {
    return ctx.Fail(Quote(op) + " is not a comparison");
  }
  auto wanted = ctx.NumberArg(2);
  if (!wanted) return;
  platform::GameObject* go = Find(ctx, ctx.args()[0]);
  if (!go) return;
  // Only the object at PATH itself is asked; unlike `expect sound`, this doesn't search its
  // children.
  auto* source = go->GetComponent<platform::AudioSource>();
  if (!source) return ctx.Fail(Quote(ctx.args()[0]) + " has no sound emitter");
  if (!CompareNumbers(source->pitch, op, *wanted)) {
    // The stream prints up to six significant digits and no trailing zeros, so a pitch of 1.5
    // reads "1.5" where std::to_string would give "1.500000".
    std::ostringstream found;
    found << "the pitch is " << source->pitch;
    ctx.Fail(found.str());
  }
}

}  // namespace

void RegisterMediaCommands(ScenarioRegistry& registry) {
  registry.Add("expect sound pitch", "expect sound pitch PATH ==|!=|<|<=|>|>= VALUE",
               ExpectSoundPitch);
  registry.Add("expect sound", "expect sound PATH playing|silent|played CLIP",
               [](ScenarioContext& ctx) {
                 // Two or three arguments pass here; which count is right depends on the word in
                 // the middle, so the next check settles it.
                 if (!ctx.ArgCount(2, 3)) return;
                 const std::string& what = ctx.args()[1];
                 bool played = what == "played";
                 // "played" needs a clip as third argument, while "playing" and "silent" take
                 // none. So `PATH played` and `PATH silent horn` both get the usage line.
                 if ((played && ctx.args().size() != 3) || (!played && ctx.args().size() != 2) ||
                     (!played && what != "playing" && what != "silent")) {
                   return ctx.Fail("expected: " + ctx.usage());
                 }
                 platform::GameObject* go = Find(ctx, ctx.args()[0]);
                 if (!go) return;
                 // Inactive children are included, so a sound played by an object that has since
                 // been switched off is still found.
                 auto sources = go->GetComponentsInChildren<platform::AudioSource>(true);
                 if (played) {
                   const std::string& clip = ctx.args()[2];
                   for (const auto* s : sources) {
                     for (const auto& r : s->history()) {
                       // One match on any of the emitters is enough, and a clip that has already
                       // ended still counts.
                       if (r.clip == clip) return;
                     }
                   }
                   return ctx.Fail(Quote(clip) + " was never played there");
                 }
                 bool sounding = false;
                 // One sounding emitter makes the whole group sound. With no emitters at all this
                 // stays false, so "silent" holds.
                 for (const auto* s : sources) sounding = sounding || Sounding(*s);
                 // The two sides differ in both wrong cases: sound where silence was wanted, and
                 // silence where sound was wanted.
                 if (sounding != (what == "playing")) ctx.Fail("found " + DescribeSounds(sources));
               });
  registry.Add("print sounds", "print sounds PATH", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    platform::GameObject* go = Find(ctx, ctx.args()[0]);
    if (!go) return;
    nlohmann::json sources = nlohmann::json::array();
    // An object without emitters prints an empty list and doesn't fail.
    for (const auto* s : go->GetComponentsInChildren<platform::AudioSource>(true))
      sources.push_back(SoundJson(*s));
    ctx.out() << nlohmann::json{{"sounds", ctx.args()[0]},
                                {"listenerVolume", platform::AudioListener::volume},
                                {"sources", sources}}
                     .dump()
              << "\n";
  });
  registry.Add("expect animator", "expect animator PATH state NAME", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(3)) return;
    // The word "state" is a fixed part of the command, so anything else there is a usage error.
    if (ctx.args()[1] != "state") return ctx.Fail("expected: " + ctx.usage());
    platform::Animator* animator = FindAnimator(ctx, ctx.args()[0]);
    if (!animator) return;
    // Looks at layer 0 only. During a transition the current state is still the one being left, so
    // the new state's name doesn't match until the transition ends.
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    if (!info.IsName(ctx.args()[2])) ctx.Fail("found " + Quote(info.name));
  });
  registry.Add("print animator", "print animator PATH", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    platform::Animator* animator = FindAnimator(ctx, ctx.args()[0]);
    if (!animator) return;
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    nlohmann::json j{{"animator", ctx.args()[0]},
                     {"enabled", animator->enabled()},
                     {"state", info.name},
                     {"normalizedTime", info.normalizedTime},
                     {"inTransition", animator->IsInTransition(0)}};
    // The key "next" is there only during a transition and names the state being entered.
    if (animator->IsInTransition(0)) j["next"] = animator->GetNextAnimatorStateInfo(0).name;
    ctx.out() << j.dump() << "\n";
  });
  registry.Add("expect sky", "expect sky MATERIAL", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    const auto& sky = platform::RenderSettings::skybox;
    // With no sky the name is empty, which keeps the comparison from reading through a null
    // material; the message then says that none was found.
    std::string name = sky ? sky->name : "";
    if (name != ctx.args()[0]) ctx.Fail(sky ? "found " + Quote(name) : "found no sky material");
  });
  registry.Add("print render", "print render", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(0)) return;
    const auto& sky = platform::RenderSettings::skybox;
    platform::Color a = platform::RenderSettings::ambientLight;
    // A missing sky prints as null, and the ambient colour as four numbers in the order red,
    // green, blue, alpha.
    ctx.out() << nlohmann::json{{"sky", sky ? nlohmann::json(sky->name) : nlohmann::json(nullptr)},
                                {"ambient", {a.r, a.g, a.b, a.a}},
                                {"ambientIntensity", platform::RenderSettings::ambientIntensity},
                                {"fog", platform::RenderSettings::fog}}
                     .dump()
              << "\n";
  });
  registry.Add("expect shared", "expect shared TEXT", [](ScenarioContext& ctx) {
    if (!ctx.ArgCount(1)) return;
    // Checked first, so a run without any sharing says so and doesn't compare against a text that
    // nobody shared.
    if (platform::Share::shareCount == 0) return ctx.Fail("nothing was shared");
    // Only the latest share is compared, and the whole text must match; earlier shares can't be
    // checked once another has followed.
    if (platform::Share::lastShared != ctx.args()[0])
      ctx.Fail("found " + Quote(platform::Share::lastShared));
  });
}

}  // namespace game::app
