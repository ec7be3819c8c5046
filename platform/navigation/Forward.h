#pragma once
// Forward declarations of the navigation module's types (platform/navigation), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine::Navigation {

enum class NavMeshBuildSourceShape;
enum class ObstacleAvoidanceType;
class NavMesh;
class NavMeshAgent;
struct NavMeshBuildSettings;
struct NavMeshBuildSource;
class NavMeshBuilder;
class NavMeshData;
class NavMeshDataInstance;
struct NavMeshHit;

}  // namespace Engine::Navigation
