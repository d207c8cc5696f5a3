// Parts offered for instanced draws: grouped by their look, laid out group by group,
// and a part whose look no other shares given back to be drawn on its own.
#include "platform/sdl/instance_groups.h"

#include <gtest/gtest.h>

namespace sdl_tests {
namespace {

using platform::Mat4;
using platform::Material;
using platform::Vec3;
using platform::Vec4;
using platform::sdl::InstanceGroups;
using platform::sdl::InstanceLook;

TEST(InstanceGroupsTest, PartsOfOneLookShareAGroupAndALoneOneIsGivenBack) {
  platform::Mesh box;
  platform::Mesh sphere;
  Material paint("Paint");
  InstanceLook boxLook;
  boxLook.mesh = &box;
  InstanceLook sphereLook;
  sphereLook.mesh = &sphere;
  InstanceLook mirroredBox = boxLook;
  mirroredBox.mirrored = true;  // turns its triangles round: a draw of its own

  InstanceGroups groups;
  auto offer = [&](const InstanceLook& look, float x) {
    Mat4 model = glm::translate(Mat4{1.0f}, Vec3{x, 0.0f, 0.0f});
    groups.Add(look, paint, 7, model, Mat4{1.0f}, Vec4{x, 0.5f, 0.25f, 1.0f}, Vec3{0.0f});
  };
  offer(boxLook, 1.0f);
  offer(sphereLook, 2.0f);
  offer(mirroredBox, 3.0f);
  offer(boxLook, 4.0f);
  offer(sphereLook, 5.0f);
  offer(boxLook, 6.0f);
  groups.Finish();

  ASSERT_EQ(groups.offers(), 6u);
  const int expected[] = {0, 1, -1, 0, 1, 0};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(groups.GroupOfOffer(i), expected[i]) << i;
  EXPECT_EQ(groups.group(0).count, 3);
  EXPECT_EQ(groups.group(1).count, 2);
  EXPECT_EQ(groups.group(0).vao, 7u);
  // Five instances, each group's together in the order offered: the place is the model
  // matrix's last column, the colour's red the offer's x.
  const std::vector<float>& data = groups.data();
  ASSERT_EQ(data.size(), 5u * InstanceGroups::kLitFloats);
  const float order[] = {1.0f, 4.0f, 6.0f, 2.0f, 5.0f};
  for (int i = 0; i < 5; ++i) {
    const float* instance = data.data() + i * InstanceGroups::kLitFloats;
    EXPECT_EQ(instance[12], order[i]) << i;  // translation x
    EXPECT_EQ(instance[25], order[i]) << i;  // colour red
    EXPECT_EQ(instance[16], 1.0f) << i;      // normal matrix, first column
  }
  EXPECT_EQ(groups.group(1).first, 3);

  groups.Clear();
  groups.Finish();
  EXPECT_EQ(groups.offers(), 0u);
  EXPECT_TRUE(groups.data().empty());
}

}  // namespace
}  // namespace sdl_tests
