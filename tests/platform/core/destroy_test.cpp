/*
 * Checks what happens to references, hooks and scene lists when objects are destroyed, either at
 * the end of the frame by Destroy or at once by DestroyImmediate. The tests hold Ref handles,
 * which read empty once their target is gone, and step frames to let deferred work happen. Where
 * the order of hooks matters, they compare the Journal, a shared list that Recorder components
 * write to.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "recorder.h"
#include "support/engine_fixture.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

class DestroyTest : public testing_support::EngineTest {};

TEST_F(DestroyTest, RefsReadEmptyOnceTheTargetIsDestroyed) {
  GameObject* go = Create("Bus");
  auto* r = go->AddComponent<Recorder>();
  Ref<GameObject> object = go;
  Ref<Recorder> component = r;
  Ref<Transform> transform = &go->transform();
  // This handle is made from another Ref of a derived type, to show that a converted copy empties
  // together with its source.
  Ref<Behaviour> upcast = component;
  Destroy(go);
  EXPECT_TRUE(object) << "deferred destruction waits for the end of the frame";
  Step();
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(transform);
  EXPECT_FALSE(upcast);
  EXPECT_TRUE(object == nullptr);
  // Using an empty Ref throws instead of touching freed memory.
  EXPECT_THROW(object->SetActive(true), MissingReference);
}

TEST_F(DestroyTest, DelayedDestroyCountsGameTime) {
  Ref<GameObject> go = Create("Smoke");
  Destroy(go.get(), 1.0f);
  // Game time reaches 0.9 of the 1.0 second delay here, gains nothing while the scale is 0, and
  // passes the delay at 1.1 after the last 0.2.
  StepFor(0.9);
  EXPECT_TRUE(go);
  Time::timeScale = 0.0f;
  StepFor(5.0);
  EXPECT_TRUE(go) << "a frozen game does not run delayed destruction";
  Time::timeScale = 1.0f;
  StepFor(0.2);
  EXPECT_FALSE(go);
}

TEST_F(DestroyTest, DestroyingAParentTakesTheChildrenAndCallsTheirHooks) {
  GameObject* parent = Create("Parent");
  GameObject* child = Create("Child", &parent->transform());
  child->AddComponent<Recorder>()->label = "child";
  Ref<GameObject> childRef = child;
  // Drops the lines written while the child woke, so that the exact match below sees only the
  // destruction hooks.
  Journal().clear();
  DestroyImmediate(parent);
  EXPECT_FALSE(childRef);
  EXPECT_THAT(Journal(), testing::ElementsAre("child.OnDisable", "child.OnDestroy"));
  EXPECT_EQ(FindObject("Parent", true), nullptr);
}

TEST_F(DestroyTest, AnObjectCanDestroyItselfInsideItsOwnHooks) {
  struct SelfDestruct : Behaviour {
    int updates = 0;
    void Update() override {
      ++updates;
      DestroyImmediate(&gameObject());
      // Still safe: the memory lives until the end of the frame.
      gameObject().name = "gone";
    }
  };
  auto* s = Create("S")->AddComponent<SelfDestruct>();
  // The raw pointer dangles after the first frame, so only the Ref may be asked about the
  // component afterwards.
  Ref<SelfDestruct> ref = s;
  StepFrames(3);
  EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObject) {
  GameObject* go = Create("Bus");
  Ref<Recorder> r = go->AddComponent<Recorder>();
  Destroy(r.get());
  Step();
  EXPECT_FALSE(r);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(FindObject("Bus"));
}

TEST_F(DestroyTest, SurvivingObjectsOutliveSceneChanges) {
  SceneCatalog::Clear();
  SceneCatalog::Register("One", [](Scene&) { CreateGameObject("OneRoot"); });
  SceneCatalog::Register("Two", [](Scene&) { CreateGameObject("TwoRoot"); });
  SceneManager::LoadScene("One");
  Step();
  // The keeper is made while "One" is the active scene, so it would go away with that scene like
  // OneRoot if it were not marked to survive. Its child is not marked and survives through its
  // parent.
  Ref<GameObject> keeper = Create("Keeper");
  Create("Child", &keeper->transform());
  DontDestroyOnLoad(keeper.get());
  Ref<GameObject> local = FindObject("OneRoot");
  SceneManager::LoadScene("Two");
  Step();
  EXPECT_TRUE(keeper);
  EXPECT_TRUE(FindObject("Keeper/Child"));
  EXPECT_FALSE(local);
  EXPECT_TRUE(FindObject("TwoRoot"));
}

// Taking objects out of a scene leaves holes, closed now and then: the scene's
// count and its roots read right at once, in creation order, and objects made
// afterwards go after the survivors.
TEST_F(DestroyTest, ASceneCountsAndListsItsObjectsRightWhileOthersGo) {
  Scene& scene = SceneManager::GetActiveScene();
  std::vector<GameObject*> made;
  for (int i = 0; i < 6; ++i) made.push_back(Create("O" + std::to_string(i)));
  Create("Child", &made[4]->transform());
  auto names = [&] {
    std::vector<std::string> n;
    for (GameObject* root : scene.GetRootGameObjects()) n.push_back(root->name);
    return n;
  };
  // The count includes children: six roots and one child. The names helper lists roots only.
  EXPECT_EQ(scene.objectCount(), 7u);

  DestroyImmediate(made[1]);
  DestroyImmediate(made[4]);  // and its child
  DontDestroyOnLoad(made[0]);
  // Of the seven, O1, O4 and O4's child are destroyed and O0 has moved to the persistent scene,
  // which leaves three. This is checked before any Step, so the numbers must already be right
  // while the holes are still open.
  EXPECT_EQ(scene.objectCount(), 3u);
  EXPECT_EQ(SceneManager::PersistentScene().objectCount(), 1u);
  EXPECT_THAT(names(), testing::ElementsAre("O2", "O3", "O5"));
  Step();
  Create("O6");
  EXPECT_THAT(names(), testing::ElementsAre("O2", "O3", "O5", "O6"));
  DestroyImmediate(FindObject("O3"));
  DestroyImmediate(FindObject("O6"));
  Step();
  EXPECT_EQ(scene.objectCount(), 2u);
  EXPECT_THAT(names(), testing::ElementsAre("O2", "O5"));
  ASSERT_NE(FindObject("O0"), nullptr) << "the persistent one is still found";
}

}  // namespace
