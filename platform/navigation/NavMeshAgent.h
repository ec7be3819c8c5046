#pragma once
// NavMeshAgent: a behaviour that walks its object over registered navigation data.
//
// Every frame, after the behaviours' Update, the navigation system moves the agents along their
// corridors with Detour's crowd (speed, acceleration, angular speed; with obstacle avoidance unless
// obstacleAvoidanceType is NoObstacleAvoidance) and writes the new position into the transform.
// - SetDestination(point) keeps the point; the path is planned in the next navigation update, so
//   pathPending is true until then. A point off the mesh is replaced by the nearest point of the
//   mesh, and a point the agent cannot reach by the nearest point it can: the agent goes there and
//   reports hasPath. An agent with no navigation data under it keeps its destination with
//   pathPending true and plans once data is added there.
// - remainingDistance: along the planned path to its end (infinite while nothing is planned).
//   Within stoppingDistance of the end the agent stops (velocity falls to zero); hasPath stays true
//   until ResetPath, Warp or a new destination.
// - isStopped halts the agent on its path; clearing it resumes.
// - Warp(point) puts the agent on the mesh point nearest to point and drops its path.
// - Removing the data an agent stands on stops it: hasPath false, its destination kept.
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace Engine::Navigation {

enum class ObstacleAvoidanceType { NoObstacleAvoidance, LowQualityObstacleAvoidance, MedQualityObstacleAvoidance,
                                   GoodQualityObstacleAvoidance, HighQualityObstacleAvoidance };

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    int agentTypeID = 0;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::MedQualityObstacleAvoidance;
    bool updatePosition = true;

    bool SetDestination(const Vector3& target);
    Vector3 destination() const;
    void ResetPath();
    bool Warp(const Vector3& position);

    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return destination_.has_value() && pendingPlan_; }
    float remainingDistance() const { return remainingDistance_; }
    const Vector3& velocity() const { return velocity_; }
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    // On registered data.
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct AgentAccess;

    std::optional<Vector3> destination_;
    bool pendingPlan_ = false;
    bool hasPath_ = false;
    bool isStopped_ = false;
    bool arrived_ = false;
    float remainingDistance_ = 0.0f;
    Vector3 velocity_;
    std::uint64_t instance_ = 0;  // the registered data it walks on
    int crowdIndex_ = -1;
};

}  // namespace Engine::Navigation
