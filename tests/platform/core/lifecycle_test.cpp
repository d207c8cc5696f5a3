/*
 * Pins down when the engine calls a behaviour's hooks: their order within a frame, the order
 * between components, and the effect of activation, enabling, builds and errors. Recorder
 * components write "label.Hook" lines to the shared Journal, and the tests step frames and compare
 * those lines. Many tests clear the Journal midway, so that a comparison covers only what happened
 * since. Small local behaviours stand in where a test needs a hook that acts or counts.
 */
#include <gmock/gmock.h>

#include "recorder.h"
#include "support/engine_fixture.h"

using namespace platform;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

class LifecycleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The Journal is shared between tests, so lines left by an earlier one would break the exact
    // matches.
    Journal().clear();
  }
  Recorder* AddRecorder(GameObject* go, const std::string& label) {
    // The build holds Awake back until the label is set. Without it the first lines would carry
    // Recorder's default label, as in "r.Awake".
    engine().BeginBuild();
    auto* r = go->AddComponent<Recorder>();
    r->label = label;
    engine().EndBuild();
    return r;
  }
};

TEST_F(LifecycleTest, HooksRunInTheFrameOrder) {
  frameTime = 0.02f;  // exactly one fixed step a frame
  AddRecorder(Create("A"), "a");
  Step();
  Step();
  EXPECT_THAT(Journal(),
              ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                          "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
  Journal().clear();
  DestroyImmediate(FindObject("A"));
  EXPECT_THAT(Journal(), ElementsAre("a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifecycleTest, ComponentsAreCalledInCreationOrder) {
  // The object names sort the opposite way to their creation, so calling components by name would
  // fail this test.
  AddRecorder(Create("Second"), "x");
  AddRecorder(Create("First"), "y");
  Journal().clear();
  Step();
  EXPECT_THAT(Journal(), testing::IsSupersetOf({"x.Update", "y.Update"}));
  // The check above guarantees that both lines exist, so neither search returns end() and the
  // comparison of positions means something.
  auto x = std::find(Journal().begin(), Journal().end(), "x.Update");
  auto y = std::find(Journal().begin(), Journal().end(), "y.Update");
  EXPECT_LT(x, y);
}

// Neighbours of one class are called by one loop: runs of different classes,
// holes left by destroyed ones and the closing of the holes at the end of the
// frame keep the creation order.
TEST_F(LifecycleTest, MixedClassesKeepTheirOrderThroughDestructionAndAdditions) {
  struct Other : Behaviour {
    std::string label;
    void Update() override { Journal().push_back(label + ".Update"); }
  };
  auto other = [&](const std::string& label) {
    auto* o = Create(label)->AddComponent<Other>();
    // Setting the label after AddComponent is early enough here, because Other writes only in
    // Update, which first runs in the next Step.
    o->label = label;
    return o;
  };
  AddRecorder(Create("a1"), "a1");
  AddRecorder(Create("a2"), "a2");
  other("b1");
  Other* b2 = other("b2");
  Recorder* a3 = AddRecorder(Create("a3"), "a3");
  other("b3");
  Step();
  // Keeps the labels of the Update lines, so "b2.Update" gives "b2", and then empties the Journal.
  // Each call therefore reports only the frames since the previous one.
  auto updates = [] {
    std::vector<std::string> u;
    for (const std::string& line : Journal()) {
      if (line.ends_with(".Update")) u.push_back(line.substr(0, line.find('.')));
    }
    Journal().clear();
    return u;
  };
  EXPECT_THAT(updates(), ElementsAre("a1", "a2", "b1", "b2", "a3", "b3"));

  DestroyImmediate(&b2->gameObject());
  // A disabled component is skipped but keeps its place: once enabled again, a3 runs between b1
  // and b3 and not at the end.
  a3->SetEnabled(false);
  AddRecorder(Create("a4"), "a4");
  other("b4");
  Step();  // the new ones start in it; the holes close at its end
  EXPECT_THAT(updates(), ElementsAre("a1", "a2", "b1", "b3", "a4", "b4"));
  a3->SetEnabled(true);
  Step();
  EXPECT_THAT(updates(), ElementsAre("a1", "a2", "b1", "a3", "b3", "a4", "b4"));
}

TEST_F(LifecycleTest, ABuildDelaysAwakeUntilFieldsAreSet) {
  struct Reader : Behaviour {
    int value = 0;
    // Starting at -1 tells "Awake has not run" apart from "Awake ran and saw the default 0".
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  engine().BeginBuild();
  auto* r = Create("R")->AddComponent<Reader>();
  r->value = 7;
  EXPECT_EQ(r->seenInAwake, -1);
  engine().EndBuild();
  EXPECT_EQ(r->seenInAwake, 7);
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
  GameObject* parent = Create("Parent");
  GameObject* child = Create("Child", &parent->transform());
  // The parent is switched off before the recorder is added, so even the end of the build inside
  // AddRecorder does not wake it.
  parent->SetActive(false);
  AddRecorder(child, "c");
  Step();
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("c.Awake", "c.OnEnable"));
  Journal().clear();
  // Awake ran on the first activation and does not run again; later switches bring only OnDisable
  // and OnEnable.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("c.OnDisable", "c.OnEnable"));
}

TEST_F(LifecycleTest, HierarchyActivationFollowsEveryAncestor) {
  GameObject* a = Create("A");
  GameObject* b = Create("B", &a->transform());
  GameObject* c = Create("C", &b->transform());
  b->SetActive(false);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_FALSE(c->activeInHierarchy());
  // activeSelf is the object's own switch and stays true while an ancestor is off.
  EXPECT_TRUE(c->activeSelf());
  a->SetActive(false);
  b->SetActive(true);
  // Now b is on but a is off. One inactive ancestor is enough to keep c inactive.
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  // Re-parenting under an inactive object deactivates the moved tree.
  GameObject* off = Create("Off");
  off->SetActive(false);
  b->transform().SetParent(&off->transform());
  EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsStartAndUpdateUntilEnabled) {
  Recorder* r = AddRecorder(Create("A"), "a");
  Journal().clear();
  // The component has woken but no frame has run, so Start is still owed. It is put off until the
  // first frame in which the component is enabled.
  r->SetEnabled(false);
  StepFrames(2);
  EXPECT_THAT(Journal(), ElementsAre("a.OnDisable"));
  Journal().clear();
  r->SetEnabled(true);
  Step();
  EXPECT_THAT(Journal(), testing::IsSupersetOf({"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Behaviour {
    Recorder* made = nullptr;
    void Update() override {
      // Update runs every frame, and this guard keeps it from adding a second Recorder in the next
      // Step.
      if (made) return;
      made = gameObject().AddComponent<Recorder>();
      made->label = "late";
    }
  };
  Create("S")->AddComponent<Spawner>();
  Step();
  // Outside a build the new component wakes inside AddComponent, before its label is set.
  EXPECT_THAT(Journal(), ElementsAre("r.Awake", "r.OnEnable"));
  Journal().clear();
  Step();
  EXPECT_THAT(Journal(), testing::IsSupersetOf({"late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, AnErrorInAHookIsLoggedAndTheFrameGoesOn) {
  struct Faulty : Behaviour {
    // This Ref is never set, so using it in Update raises the missing reference error.
    Ref<GameObject> missing;
    void Update() override { missing->SetActive(true); }
  };
  Create("F")->AddComponent<Faulty>();
  // Created after the faulty object, so its Update comes later in the same frame and shows that
  // the loop carried on past the error.
  AddRecorder(Create("After"), "after");
  Journal().clear();
  Step();
  EXPECT_TRUE(LogContains("Update of"));
  EXPECT_TRUE(LogContains("Missing reference"));
  EXPECT_THAT(Journal(), testing::Contains("after.Update"));
}

// The loop visits only the hooks a class overrides, however far down the
// override sits; an inherited override still runs.
TEST_F(LifecycleTest, InheritedHooksStillRun) {
  struct Base : Behaviour {
    int updates = 0;
    int lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
  };
  // Derived overrides nothing itself, so its counts rise only if the engine finds the hooks in
  // Base.
  struct Derived : Base {};
  struct OnlyLate : Behaviour {
    int lates = 0;
    void LateUpdate() override { ++lates; }
  };
  auto* d = Create("D")->AddComponent<Derived>();
  auto* l = Create("L")->AddComponent<OnlyLate>();
  StepFrames(3);
  EXPECT_EQ(d->updates, 3);
  EXPECT_EQ(d->lates, 3);
  EXPECT_EQ(l->lates, 3);
}

TEST_F(LifecycleTest, ABehaviourEnabledByAStartStartsInTheSameFrame) {
  struct Enabler : Behaviour {
    Behaviour* other = nullptr;
    void Start() override { other->SetEnabled(true); }
  };
  GameObject* go = Create("A");
  auto* enabler = go->AddComponent<Enabler>();
  Recorder* r = AddRecorder(Create("B"), "b");
  // The recorder has woken but not started when it is disabled. A's Start then enables it, and its
  // own Start and Update must still fit into that same frame.
  r->SetEnabled(false);
  enabler->other = r;
  Journal().clear();
  Step();
  EXPECT_THAT(Journal(), testing::IsSupersetOf({"b.OnEnable", "b.Start", "b.Update"}));
}

}  // namespace
