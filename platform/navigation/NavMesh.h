#pragma once
// Navigation meshes built at run time with Recast and walked by agents through Detour's crowd.
//
// NavMeshBuilder::BuildNavMeshData(settings, sources, localBounds, position, rotation) voxelises
// the sources that lie within the bounds (local bounds moved to position; the rotation is not
// applied: the game builds axis-aligned rooms) and returns the data, or null when nothing walkable
// came out. A source is a box (its transform and size) or a mesh (its transform and triangles),
// with an area: 0 walkable, 1 not walkable (it cuts a hole), other numbers walkable areas of their
// own. The settings give the agent the data is for: radius, height, the steepest walkable slope in
// degrees and the highest step it climbs; the voxel size is a third of the radius unless set.
// UpdateNavMeshData rebuilds existing data in place; agents on it re-plan to their destinations.
//
// NavMesh::AddNavMeshData registers data with the navigation system and returns its instance
// (valid() until Remove()). Agents walk only on registered data. SamplePosition finds the nearest
// point on registered data within maxDistance of a point. Searches are bounded in nodes, so no
// query runs away on a large mesh.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

class dtNavMesh;

namespace Engine::Navigation {

enum class NavMeshBuildSourceShape { Mesh, Box };

struct NavMeshBuildSource {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
    Matrix4x4 transform = Matrix4x4::identity();
    Vector3 size = Vector3::one();                 // boxes
    std::shared_ptr<Render::Mesh> sourceObject;    // meshes
    int area = 0;
};

struct NavMeshBuildSettings {
    int agentTypeID = 0;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentSlope = 45.0f;
    float agentClimb = 0.75f;
    float voxelSize = 0.0f;  // 0: agentRadius / 3
};

class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const Bounds& sourceBounds() const { return bounds_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    int polygonCount() const { return polygons_; }
    // Grows each time the data is rebuilt.
    std::uint64_t version() const { return version_; }
    dtNavMesh* detourMesh() const { return mesh_; }

private:
    friend class NavMeshBuilder;
    dtNavMesh* mesh_ = nullptr;
    Bounds bounds_;
    NavMeshBuildSettings settings_;
    int polygons_ = 0;
    std::uint64_t version_ = 0;
};

class NavMeshBuilder {
public:
    NavMeshBuilder() = delete;
    static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         const std::vector<NavMeshBuildSource>& sources,
                                                         const Bounds& localBounds, const Vector3& position,
                                                         const Quaternion& rotation);
    // False (and the data left as it was) when nothing walkable came out.
    static bool UpdateNavMeshData(NavMeshData& data, const NavMeshBuildSettings& settings,
                                  const std::vector<NavMeshBuildSource>& sources, const Bounds& localBounds);
};

class NavMeshDataInstance {
public:
    NavMeshDataInstance() = default;
    bool valid() const;
    void Remove();
    std::uint64_t id() const { return id_; }

private:
    friend class NavMesh;
    explicit NavMeshDataInstance(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

class NavMesh {
public:
    NavMesh() = delete;
    static constexpr int AllAreas = -1;

    static NavMeshDataInstance AddNavMeshData(std::shared_ptr<NavMeshData> data);
    static void RemoveNavMeshData(NavMeshDataInstance& instance) { instance.Remove(); }
    static void RemoveAllNavMeshData();
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    static NavMeshBuildSettings GetSettingsByID(int agentTypeID);
};

// Forgets every registered data and agent (test isolation).
void ResetNavigationForTests();

}  // namespace Engine::Navigation
