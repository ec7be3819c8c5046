/*
 * Checks the grid ground builder and the doll poses by comparing their results with small
 * hand-worked layouts. The ground tests set cell heights in a GMGBuilder::Data and pass it on to
 * GMGMeshBuilder, which joins equal cells into regions, derives inner walls from the regions and
 * outer walls from the data, and builds the mesh. The pose tests make a two-part body, then sample
 * it through a PoseHolder or a PoseTemplate with a mask.
 */
#include <gtest/gtest.h>

#include <memory>

#include "components/doll/Poses.h"
#include "components/ground/GridMeshGround.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Vector3;
using Engine::Vector3Int;
using namespace Tolvane::GridMeshGround;
using namespace Tolvane::Doll;

TEST(GridMeshGround, AUniformGridIsOneRegionWithFourOuterWalls) {
    // With no height stored, the cells take the default height 1 in a 10 x 10 grid. Slots hold the
    // height in y, and maxSlot is inclusive, hence 9 and not 10.
    GMGBuilder::Data data;
    const auto regions = GMGMeshBuilder::GetRegions(data);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].minSlot, Vector3Int(0, 1, 0));
    EXPECT_EQ(regions[0].maxSlot, Vector3Int(9, 1, 9));
    EXPECT_TRUE(regions[0].hasOuterEdge);
    EXPECT_TRUE(GMGMeshBuilder::GetRegionEdges(regions).empty());
    const auto outer = GMGMeshBuilder::GetOuterEdges(data);
    ASSERT_EQ(outer.size(), 4u);
    for (const auto& edge : outer) {
        EXPECT_EQ(edge.edgeMin.y, 0);
        EXPECT_EQ(edge.edgeMax.y, 1);
    }

    const auto mesh = GMGMeshBuilder::Build(data);
    // One top and four walls make 5 quads. Quads share no vertices, since each needs its own
    // normal, so there are 20 vertices and 30 indices.
    EXPECT_EQ(mesh->vertexCount(), 5 * 4);
    EXPECT_EQ(mesh->triangles().size(), 5u * 6u);
    // Centred on the origin: the 10 x 10 top runs from -5 to 5.
    EXPECT_EQ(mesh->bounds().min(), Vector3(-5.0f, 0.0f, -5.0f));
    EXPECT_EQ(mesh->bounds().max(), Vector3(5.0f, 1.0f, 5.0f));
    // Every quad winds counter-clockwise around its normal.
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(Vector3::Dot(face, n[t[i]]), 0.0f) << i;
    }
}

TEST(GridMeshGround, TwoHeightsSideBySideMakeOneInnerWallFacingTheLowerRegion) {
    GMGBuilder::Data data;
    // Raises x = 5 to 9 and leaves x = 0 to 4 at the default 1, which splits the grid into two
    // regions.
    for (int x = 5; x < 10; ++x) {
        for (int z = 0; z < 10; ++z) data.SetHeight(x, z, 2);
    }
    const auto regions = GMGMeshBuilder::GetRegions(data);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].maxSlot, Vector3Int(4, 1, 9));
    EXPECT_EQ(regions[1].minSlot, Vector3Int(5, 2, 0));
    const auto walls = GMGMeshBuilder::GetRegionEdges(regions);
    ASSERT_EQ(walls.size(), 1u);
    // Edges are measured on grid lines, not slots: the wall stands at x = 5, where slot 4 ends,
    // and runs to z = 10, one past the last slot. In y it covers just the step from 1 to 2.
    EXPECT_EQ(walls[0].edgeMin, Vector3Int(5, 1, 0));
    EXPECT_EQ(walls[0].edgeMax, Vector3Int(5, 2, 10));
    EXPECT_EQ(walls[0].normal, Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(walls[0].alongZ);
    // The two long sides of the grid each split into two runs.
    EXPECT_EQ(GMGMeshBuilder::GetOuterEdges(data).size(), 6u);
}

TEST(GridMeshGround, SetHeightClampsToTheMaximumAndMinusOneRestoresTheDefault) {
    GMGBuilder::Data data;
    EXPECT_EQ(data.GetMaxHeight(), 1);  // nothing stored
    // The requested 7 is cut to 2 before it is stored, and the entry keeps the order x, height, z.
    data.SetHeight(3, 4, 7);
    EXPECT_EQ(data.GetHeight(3, 4), 2);
    EXPECT_EQ(data.heights, (std::vector<Vector3Int>{{3, 2, 4}}));
    EXPECT_EQ(data.GetMaxHeight(), 2);
    // Zero is a height of its own and stays stored; -1 below removes the entry, so the cell reads
    // 1 again.
    data.SetHeight(3, 4, 0);
    EXPECT_EQ(data.GetHeight(3, 4), 0);
    EXPECT_EQ(data.GetMaxHeight(), 1);  // other cells keep the default
    data.SetHeight(3, 4, -1);
    EXPECT_TRUE(data.heights.empty());
    EXPECT_EQ(data.GetHeight(3, 4), 1);
    EXPECT_TRUE(data.IsInGrid({9, 9}));
    EXPECT_FALSE(data.IsInGrid({10, 9}));
    // The flag admits the far border: 10 is no cell index, but it is a valid grid line.
    EXPECT_TRUE(data.IsInGrid({10, 10}, true));
    EXPECT_TRUE(GMGBuilder::IsMeshFromBuilder(nullptr) == false);
}

class PosesTest : public TestSupport::EngineFixture {
protected:
    // A body template: Body > Hip > Head, each with a body part.
    Engine::SceneObject* MakeBody() {
        Engine::SceneObject* body = MakeTemplate("Body");
        Engine::SceneObject* hip = MakeObject("Hip", body);
        hip->AddComponent<DollBodyPart>()->part = PartName::Hip;
        Engine::SceneObject* head = MakeObject("Head", hip);
        head->AddComponent<DollBodyPart>()->part = PartName::Head;
        // The height 1 differs from the 2 that the clip yields, so the test can tell whether
        // sampling left the template changed.
        head->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        return body;
    }
};

TEST_F(PosesTest, AManualPoseIsPreferredAndTemplatesAreSampledOnce) {
    Engine::SceneObject* body = MakeBody();
    auto clip = std::make_unique<Engine::Animation::AnimationClip>();
    clip->length = 2.0f;
    Engine::Animation::AnimationCurveBinding binding;
    binding.path = "Hip/Head";
    binding.property = "localPosition.y";
    // The curve climbs from 0 at 0 s to 4 at 2 s, so it reads 2 at 1 s.
    binding.curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    clip->curves.push_back(binding);

    auto manual = std::make_unique<ManualPose>();
    manual->pose = {"wave", true, {}};
    PoseHolder holder;
    holder.body = body;
    // The 0.5 is a fraction of the clip's length, here 0.5 x 2 s = 1 s. The manual pose has the
    // same name, so the flag given to GetPose decides between them.
    holder.templates.push_back({"wave", clip.get(), nullptr, 0.5f, true});
    holder.manuals.emplace_back(manual.get());

    const auto preferred = holder.GetPose("wave", true);
    ASSERT_TRUE(preferred);
    EXPECT_TRUE(preferred->isManual);

    const auto sampled = holder.GetPose("wave", false);
    ASSERT_TRUE(sampled);
    EXPECT_FALSE(sampled->isManual);
    ASSERT_EQ(sampled->parts.size(), 2u);
    EXPECT_EQ(sampled->parts[1].part, PartName::Head);
    EXPECT_FLOAT_EQ(sampled->parts[1].localPos.y, 2.0f);  // half of the 2 s clip
    // Sampling must not leave the clip's height on the shared body.
    EXPECT_EQ(body->transform()->Find("Hip/Head")->localPosition().y, 1.0f);
    EXPECT_FALSE(holder.GetPose("jump", true));
}

TEST_F(PosesTest, AMaskKeepsOnlyActivePathsAndUnlistedOnes) {
    Engine::SceneObject* body = MakeBody();
    auto mask = std::make_unique<Engine::Animation::AvatarMask>();
    // Switching Hip off does not carry over to its child: Hip/Head is judged by its own entry.
    mask->AddTransformPath("Hip", false);
    mask->AddTransformPath("Hip/Head", true);
    PoseTemplate poseTemplate{"still", nullptr, mask.get(), 0.0f, false};
    const Pose pose = poseTemplate.CreateFromInstant(*body);
    ASSERT_EQ(pose.parts.size(), 1u);
    EXPECT_EQ(pose.parts[0].part, PartName::Head);
    EXPECT_TRUE(poseTemplate.IsAllowed(body->transform(), body->transform()));  // blank path
    // The template refers to this same mask, so emptying it takes effect at once: both paths are
    // now unlisted and both parts come through.
    mask->transforms.clear();
    EXPECT_EQ(poseTemplate.CreateFromInstant(*body).parts.size(), 2u);
}

}  // namespace
