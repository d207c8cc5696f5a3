/*
 * Drives the game frame by frame from one shared Engine. Step sets the clocks, latches input, then
 * runs starts, fixed steps, updates, delayed calls, routines and late updates in that order, with
 * the registered systems called between these phases. Destroys, scene loads and list clean-up wait
 * for EndOfFrame. Behaviours are held in creation order in behaviours_, where a removed one leaves
 * a null until Compact closes the gap, so code walking that list has to check for null.
 */
#include "platform/core/engine.h"

#include <cxxabi.h>
#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {

std::string DescribeComponent(const Component& c) {
  int status = 0;
  // typeid on a polymorphic reference gives the dynamic class, so the derived type is named. The
  // demangled text is allocated with malloc and has to be copied before it is freed.
  const char* mangled = typeid(c).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string type = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc)
  if (!c.alive()) return type;
  return type + " on \"" + c.gameObject().name + "\"";
}

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

Engine::Engine() {
  // The persistent scene is kept outside scenes_, so clearing that list leaves it alone.
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->handle_ = -1;
  active_ = &NewScene("Untitled", -1);
}

// At exit no hooks run: objects go first, then the systems they may still use.
Engine::~Engine() {
  routines_.Clear();
  calls_.Clear();
  scenes_.clear();
  persistent_.reset();
  retiredScenes_.clear();
  graveyard_.clear();
  systems_.clear();
}

void Engine::Reset() {
  Engine& e = Get();
  e.routines_.Clear();
  e.calls_.Clear();
  // Pending work is dropped before the scenes unload, so none of it can run against objects that
  // are going away. Systems are cleared only after the objects, and the end of the function
  // rebuilds the same two scenes the constructor makes.
  e.destroyQueue_.clear();
  e.loads_.clear();
  e.asyncLoads_.clear();
  for (auto& scene : e.scenes_) e.UnloadNow(*scene);
  e.UnloadNow(*e.persistent_);
  e.scenes_.clear();
  e.graveyard_.clear();
  e.retiredScenes_.clear();
  e.behaviours_.clear();
  e.hooks_.Clear();
  e.pendingStart_.clear();
  e.pendingWake_.clear();
  e.buildDepth_ = 0;
  e.buildTarget_ = nullptr;
  e.systems_.clear();
  e.systemIndex_.clear();
  e.fixedAccumulator_ = 0.0;
  SceneManager::activeSceneChanged.RemoveAllListeners();
  SceneManager::sceneLoaded.RemoveAllListeners();
  SceneManager::sceneUnloaded.RemoveAllListeners();
  Application::Reset();
  Input::Reset();
  Time::Reset();
  e.persistent_ = std::make_unique<Scene>();
  e.persistent_->name_ = "DontDestroyOnLoad";
  e.persistent_->handle_ = -1;
  e.active_ = &e.NewScene("Untitled", -1);
}

// ---------------------------------------------------------------- systems

void Engine::AddSystem(std::type_index key, std::unique_ptr<EngineSystem> system) {
  // The index keeps a raw pointer, which stays valid because sorting moves the owning pointers and
  // not the systems.
  systemIndex_[key] = system.get();
  systems_.push_back(std::move(system));
  // The stable sort keeps systems of equal order in the sequence they were added: with orders 0
  // and 10 present, another 0 lands between them.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Engine::SystemFailed(const std::exception& ex) {
  Log::Error(std::string("Engine system failed: ") + ex.what());
}

// ---------------------------------------------------------------- routines and calls

RoutineHandle Engine::StartRoutine(Behaviour& host, Routine routine) {
  // An empty routine is ignored without a log line; an inactive host is reported.
  if (!routine) return {};
  // alive() is tested first because the owner is read only for a living host.
  if (!host.alive() || host.destroyed_ || !host.owner_->activeInHierarchy_) {
    Log::Error("Routine couldn't be started because \"" +
               (host.alive() ? host.owner_->name : std::string("?")) + "\" is inactive");
    return {};
  }
  return routines_.Start(host, std::move(routine));
}

void Engine::StopRoutine(RoutineHandle handle) { routines_.Stop(handle); }

void Engine::StopRoutines(Behaviour& host) { routines_.StopAll(host); }

void Engine::Schedule(Behaviour& host, const std::string& name, float delay, float period,
                      bool repeating, std::function<void()> fn) {
  calls_.Schedule(host, name, delay, period, repeating, std::move(fn));
}

void Engine::CancelScheduled(Behaviour& host, const std::string* name) {
  calls_.Cancel(host, name);
}

bool Engine::IsScheduled(const Behaviour& host, const std::string* name) const {
  return calls_.IsScheduled(host, name);
}

// ---------------------------------------------------------------- the frame

// Behaviours start in creation order; one that a Start brings to life starts in
// the same frame, after the ones before it.
void Engine::RunStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Ref<Behaviour>> batch;
    // Swapping the queue out lets a Start add to pendingStart_ without disturbing this walk; the
    // outer loop then picks the additions up as the next batch.
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
                       Behaviour* x = a.get();
                       Behaviour* y = b.get();
                       // Dead references sort to the back, which keeps the ordering consistent
                       // without reading an index through null.
                       if (!x || !y) return x && !y;
                       return x->engineIndex_ < y->engineIndex_;
                     });
    for (const Ref<Behaviour>& ref : batch) {
      Behaviour* b = ref.get();
      // An earlier Start may have destroyed or switched off this one, so its state is checked
      // again just before the call.
      if (!b || !b->live_ || b->started_) continue;
      // Set before the call, so a second entry for the same behaviour is skipped.
      b->started_ = true;
      Guard("Start", *b, [&] { b->Start(); });
    }
  }
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  float frameDelta = Time::deltaTime;
  // Caps the catch-up work of one slow frame: a maximum of 0.25 s and a step of 0.125 s allow 2
  // steps. At least one is allowed even if the step is longer than the maximum.
  const int maxSteps = std::max(1, static_cast<int>(Time::maximumDeltaTime / Time::fixedDeltaTime));
  int steps = 0;
  // The epsilon lets a step run when rounding leaves the accumulator a hair short of it.
  while (fixedAccumulator_ + kTimeEpsilon >= Time::fixedDeltaTime && steps < maxSteps) {
    Time::inFixedTimeStep = true;
    // Code called during a step reads the fixed step from deltaTime; the frame's own value is put
    // back after the loop.
    Time::deltaTime = Time::fixedDeltaTime;
    hooks_.Call(FrameWalk::FixedUpdate, "FixedUpdate");
    float dt = Time::fixedDeltaTime;
    ForSystems([dt](EngineSystem& s) { s.FixedStep(dt); });
    Time::fixedTime += Time::fixedDeltaTime;
    fixedAccumulator_ -= Time::fixedDeltaTime;
    ++steps;
  }
  // At the cap, at most one step of backlog is carried over. With a 0.125 s step, 0.5 s left over
  // becomes 0.125 s and the rest is dropped, so slow frames can't pile up work.
  if (steps == maxSteps)
    fixedAccumulator_ = std::min(fixedAccumulator_, 0.0 + Time::fixedDeltaTime);
  Time::inFixedTimeStep = false;
  Time::deltaTime = frameDelta;
}

void Engine::EndOfFrame() {
  RunDueDestroys();
  ProcessLoads();
  Compact();
  ForSystems([](EngineSystem& s) { s.EndOfFrame(); });
  // Emptied last, after the systems' EndOfFrame, so those calls still run before this storage is
  // released.
  graveyard_.clear();
  retiredScenes_.clear();
}

void Engine::Compact() {
  if (!behavioursDirty_) return;
  std::erase(behaviours_, nullptr);
  // Indices must match list positions again: from A, null, B, the index of B goes from 2 to 1. The
  // hook lists are compacted after this renumbering.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    behaviours_[i]->engineIndex_ = static_cast<std::uint32_t>(i);
  }
  hooks_.Compact(behaviours_.size());
  behavioursDirty_ = false;
}

void Engine::Step(float dt) {
  dt = std::max(0.0f, dt);
  Time::unscaledDeltaTime = dt;
  // The cap applies before the scale: a 0.5 s frame with a 0.25 s maximum and scale 2 gives 0.5 s,
  // while the unscaled clocks advance by the full dt.
  Time::deltaTime = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += dt;
  Time::realtimeSinceStartup += dt;
  Time::frameCount++;
  Input::Latch();
  ForSystems([](EngineSystem& s) { s.FrameStart(); });
  RunStarts();
  RunFixedSteps();
  hooks_.Call(FrameWalk::Update, "Update");
  ForSystems([](EngineSystem& s) { s.AfterUpdate(); });
  // Delayed calls and routines run after every Update and before LateUpdate, so LateUpdate sees
  // what they changed.
  calls_.RunDue();
  routines_.RunDue();
  ForSystems([](EngineSystem& s) { s.AfterRoutines(); });
  hooks_.Call(FrameWalk::LateUpdate, "LateUpdate");
  ForSystems([](EngineSystem& s) { s.AfterLateUpdate(); });
  EndOfFrame();
}

void Engine::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::StepFor(double seconds, float dt) {
  // Counts unscaled time, so a time scale of 0 doesn't keep the loop from ending; dt has to be
  // above zero for it to advance. The epsilon avoids an extra frame caused by rounding.
  double end = Time::unscaledTime + seconds - kTimeEpsilon;
  while (Time::unscaledTime < end) Step(dt);
}

// Returns a separate list, so a hook that adds or removes behaviours doesn't upset the caller's
// loop.
std::vector<Behaviour*> Engine::LiveBehaviours() const {
  std::vector<Behaviour*> live;
  for (Behaviour* b : behaviours_) {
    if (b && b->live_) live.push_back(b);
  }
  return live;
}

void Engine::NotifyPause(bool paused) {
  for (Behaviour* b : LiveBehaviours()) {
    Guard("OnApplicationPause", *b, [&] { b->OnApplicationPause(paused); });
  }
  // Listeners hear of the pause after the behaviours have handled it.
  Application::pauseChanged.Invoke(paused);
}

void Engine::NotifyQuit() {
  for (Behaviour* b : LiveBehaviours()) {
    Guard("OnApplicationQuit", *b, [&] { b->OnApplicationQuit(); });
  }
  Application::quitting.Invoke();
}

}  // namespace platform
