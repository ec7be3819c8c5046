/*
 * Keeps the registered navigation data and the enabled agents, and moves the agents once a frame
 * with Detour's crowd. Each registration has its own query and crowd; an agent joins one that has
 * mesh near it and is known there by its crowd index. Setting a destination only records it: Step,
 * hooked into the Update phase, joins agents, requests their paths, advances the crowds and copies
 * position, velocity and path state back. All of this shares one static System without locks, so
 * calls must not overlap across threads.
 */
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace Engine::Navigation {

// The one friend of NavMeshAgent: it hands the free functions below references to the private
// state, so that the public interface need not offer setters.
struct AgentAccess {
    static std::optional<Vector3>& Destination(NavMeshAgent& a) { return a.destination_; }
    static bool& PendingPlan(NavMeshAgent& a) { return a.pendingPlan_; }
    static bool& HasPath(NavMeshAgent& a) { return a.hasPath_; }
    static bool& Arrived(NavMeshAgent& a) { return a.arrived_; }
    static float& Remaining(NavMeshAgent& a) { return a.remainingDistance_; }
    static Vector3& Velocity(NavMeshAgent& a) { return a.velocity_; }
    static std::uint64_t& Instance(NavMeshAgent& a) { return a.instance_; }
    static int& CrowdIndex(NavMeshAgent& a) { return a.crowdIndex_; }
};

namespace {

using A = AgentAccess;

// Bounds on every search: nodes per query, agents per crowd, and how far off the mesh a point may
// lie and still be taken to its nearest mesh point.
constexpr int kMaxNodes = 2048;
constexpr int kMaxAgents = 256;
// Half extents of the search box: an agent is taken to mesh up to 2 units away along x and z, and
// up to 4 above or below.
constexpr float kAgentSnap[3] = {2.0f, 4.0f, 2.0f};
constexpr float kDestinationSnap[3] = {50.0f, 50.0f, 50.0f};
constexpr float kInf = std::numeric_limits<float>::infinity();

// One added piece of data with what was built over it. The version is that of the data when the
// query and crowd were made; a difference from the data's current version means both are stale.
struct Registered {
    std::shared_ptr<NavMeshData> data;
    std::uint64_t version = 0;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::map<int, Ref<NavMeshAgent>> members;  // crowd index -> agent

    // Both hold raw pointers into the mesh. The destructor's body runs before the data member is
    // released, so the mesh still exists while they are freed.
    ~Registered() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
};

struct System {
    std::map<std::uint64_t, std::unique_ptr<Registered>> instances;
    std::vector<Ref<NavMeshAgent>> agents;
    // Starts at 1 so that 0 can mean no registration, both in an agent and in a
    // NavMeshDataInstance. Ids only go up, so an old handle cannot match newer data.
    std::uint64_t nextId = 1;
    bool hooked = false;
};

System& Sys() {
    static System system;
    return system;
}

void Step();

// Reached both from adding data and from enabling an agent, whichever comes first; the flag keeps
// Step from being hooked again.
void EnsureHooked() {
    if (Sys().hooked) return;
    Sys().hooked = true;
    FrameLoop::SetPhaseHook(FramePhase::Update, "Navigation", &Step);
}

void ToArray(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromArray(const float* p) { return {p[0], p[1], p[2]}; }

// Takes the agent out of its crowd and clears its link, and does no harm if it was not attached.
// With keepDestination a stored destination is marked for planning again, so the agent resumes
// once it is attached anew.
void Detach(NavMeshAgent& agent, bool keepDestination) {
    auto& sys = Sys();
    auto it = sys.instances.find(A::Instance(agent));
    if (it != sys.instances.end() && A::CrowdIndex(agent) >= 0) {
        // Both removals need the old index, so they come before it is reset to -1.
        it->second->crowd->removeAgent(A::CrowdIndex(agent));
        it->second->members.erase(A::CrowdIndex(agent));
    }
    A::CrowdIndex(agent) = -1;
    A::Instance(agent) = 0;
    A::HasPath(agent) = false;
    A::Velocity(agent) = Vector3::zero();
    if (keepDestination && A::Destination(agent)) A::PendingPlan(agent) = true;
}

bool Rebuild(Registered& r) {
    dtFreeCrowd(r.crowd);
    dtFreeNavMeshQuery(r.query);
    r.crowd = nullptr;
    r.query = nullptr;
    // Recorded before anything can fail, so a failed rebuild is not repeated each frame but waits
    // for the data to change again.
    r.version = r.data->version();
    r.query = dtAllocNavMeshQuery();
    r.crowd = dtAllocCrowd();
    // The crowd sizes its neighbour grid and its polygon searches from this radius: a data radius
    // of 1.0 gives 4.0, while 0.5 or less gives 2.0.
    if (!r.query || !r.crowd || dtStatusFailed(r.query->init(r.data->detourMesh(), kMaxNodes)) ||
        !r.crowd->init(kMaxAgents, std::max(2.0f, r.data->settings().agentRadius * 4.0f), r.data->detourMesh())) {
        return false;
    }
    // Slot 0: no avoidance; slot 1: medium quality (the sampling pattern of Detour's defaults).
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.4f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    r.crowd->setObstacleAvoidanceParams(0, &params);
    // The crowd copies the parameters it is given, so the same struct can be altered and passed
    // again for the next slot.
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 3;
    r.crowd->setObstacleAvoidanceParams(1, &params);
    return true;
}

// Step calls this for each attached agent every frame, so changes to the agent's public fields
// take effect without any notification. With a radius of 0.5 the neighbour range is 6 and the path
// optimisation range 15.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxAcceleration = agent.acceleration;
    // Stopping by speed alone leaves the corridor and target in the crowd, so clearing isStopped
    // resumes without a new plan.
    p.maxSpeed = agent.isStopped() ? 0.0f : agent.speed;
    p.collisionQueryRange = agent.radius * 12.0f;
    p.pathOptimizationRange = agent.radius * 30.0f;
    p.separationWeight = 2.0f;
    // The four quality levels above none all use slot 1. Separation is switched together with
    // avoidance, so an agent without avoidance ignores separationWeight.
    const bool avoid = agent.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = avoid ? 1 : 0;
    return p;
}

// Data rebuilt in place since its query was made: the old query points into the freed mesh, so
// every agent joins the new mesh afresh and plans again. Queries between two steps (a sample, a
// warp) need this as much as the step does.
void Refresh(Registered& r) {
    if (r.version == r.data->version()) return;
    // The agents are not removed from the old crowd, because Rebuild frees it whole; only their
    // links are cut, and Step attaches them again.
    for (auto& [index, ref] : r.members) {
        if (NavMeshAgent* agent = ref.Get()) {
            A::CrowdIndex(*agent) = -1;
            A::Instance(*agent) = 0;
            if (A::Destination(*agent)) A::PendingPlan(*agent) = true;
        }
    }
    // The keys are indices into the old crowd and mean nothing in the new one.
    r.members.clear();
    Rebuild(r);
}

// Finds the mesh point closest to a point within a box of the given half extents. It refreshes
// first so that the query never reads a freed mesh; as that can empty r.members, do not call it
// while iterating over them.
bool Nearest(Registered& r, const Vector3& point, const float* extents, dtPolyRef& ref, Vector3& onMesh) {
    Refresh(r);
    if (!r.query) return false;
    dtQueryFilter filter;
    float p[3];
    float nearest[3];
    ToArray(point, p);
    ref = 0;
    // Detour reports success even when the box holds no polygon, and then leaves ref at 0.
    if (dtStatusFailed(r.query->findNearestPoly(p, extents, &filter, &ref, nearest)) || ref == 0) return false;
    onMesh = FromArray(nearest);
    return true;
}

// Joins the agent to the registered data under it, if any.
void Attach(NavMeshAgent& agent, const Vector3& at) {
    // Takes the first registration, in order of id, that has mesh in reach and room in its crowd,
    // not the closest one. If none does, the index stays -1 and Step tries again next frame.
    for (auto& [id, r] : Sys().instances) {
        dtPolyRef ref = 0;
        Vector3 onMesh;
        if (!Nearest(*r, at, kAgentSnap, ref, onMesh)) continue;
        float pos[3];
        ToArray(onMesh, pos);
        const dtCrowdAgentParams params = ParamsOf(agent);
        const int index = r->crowd->addAgent(pos, &params);
        // addAgent returns -1 once all kMaxAgents slots are in use.
        if (index < 0) continue;
        A::Instance(agent) = id;
        A::CrowdIndex(agent) = index;
        r->members[index] = Ref<NavMeshAgent>(&agent);
        if (agent.updatePosition) agent.transform()->SetPosition(onMesh);
        // Covers a destination set before the agent had any mesh under it.
        if (A::Destination(agent)) A::PendingPlan(agent) = true;
        return;
    }
}

// The corridor is only a list of polygons, so the length is measured along the straightened path
// through it. Corners (0,0,0), (3,0,0) and (3,0,4) seen from (0,0,0) give 0 + 3 + 4 = 7. With no
// corridor the result is infinite, which cannot pass Step's arrival test.
float PathLength(Registered& r, const dtCrowdAgent& ag) {
    const dtPathCorridor& corridor = ag.corridor;
    if (corridor.getPathCount() == 0) return kInf;
    constexpr int kMaxCorners = 64;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int count = 0;
    // A path with more corners than the buffer holds still counts as success and is measured up to
    // the last corner stored.
    if (dtStatusFailed(r.query->findStraightPath(ag.npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                                 corners, flags, refs, &count, kMaxCorners))) {
        return kInf;
    }
    float length = 0.0f;
    Vector3 from = FromArray(ag.npos);
    for (int i = 0; i < count; ++i) {
        const Vector3 to = FromArray(&corners[i * 3]);
        length += Vector3::Distance(from, to);
        from = to;
    }
    return length;
}

// Needs an attached agent with a destination, both of which Step checks. It only files the
// request; the crowd searches for the path in its own update. The index stays good across Nearest
// because Step has already refreshed every registration.
void Plan(Registered& r, NavMeshAgent& agent) {
    const int index = A::CrowdIndex(agent);
    dtPolyRef ref = 0;
    Vector3 target;
    if (!Nearest(r, *A::Destination(agent), kDestinationSnap, ref, target)) {
        // Nothing of this mesh near the destination: the agent stays where it is, without a path.
        A::PendingPlan(agent) = false;
        A::HasPath(agent) = false;
        return;
    }
    float pos[3];
    ToArray(target, pos);
    r.crowd->requestMoveTarget(index, ref, pos);
    A::PendingPlan(agent) = false;
    A::Arrived(agent) = false;
}

// Works in separate passes: all agents hand in their parameters and targets before the crowds
// move, since a crowd moves its agents together, and results are read only afterwards.
void Step() {
    auto& sys = Sys();
    sys.agents.erase(std::remove_if(sys.agents.begin(), sys.agents.end(), [](const Ref<NavMeshAgent>& a) { return !a; }),
                     sys.agents.end());
    // Must come before any crowd is touched, as data rebuilt since the last frame has freed the
    // mesh underneath.
    for (auto& [id, r] : sys.instances) Refresh(*r);
    const float dt = Time::deltaTime();
    // Loops over a copy, so a change to the agent list on the way does not invalidate the
    // iteration.
    for (const Ref<NavMeshAgent>& ref : std::vector<Ref<NavMeshAgent>>(sys.agents)) {
        NavMeshAgent* agent = ref.Get();
        if (!agent || !agent->isActiveAndEnabled()) continue;
        if (A::CrowdIndex(*agent) < 0) Attach(*agent, agent->transform()->position());
        if (A::CrowdIndex(*agent) < 0) continue;
        // Remove detaches a registration's agents before erasing it, which is what lets at() find
        // the id here.
        Registered& r = *sys.instances.at(A::Instance(*agent));
        const dtCrowdAgentParams params = ParamsOf(*agent);
        r.crowd->updateAgentParameters(A::CrowdIndex(*agent), &params);
        if (A::PendingPlan(*agent) && A::Destination(*agent)) Plan(r, *agent);
    }
    for (auto& [id, r] : sys.instances) {
        if (!r->members.empty()) r->crowd->update(dt, nullptr);
    }
    for (auto& [id, r] : sys.instances) {
        for (auto& [index, ref] : r->members) {
            NavMeshAgent* agent = ref.Get();
            if (!agent) continue;
            const dtCrowdAgent* ag = r->crowd->getAgent(index);
            if (!ag || !ag->active) continue;
            if (agent->updatePosition) agent->transform()->SetPosition(FromArray(ag->npos));
            A::Velocity(*agent) = FromArray(ag->vel);
            const bool planning = ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
            if (planning) {
                A::PendingPlan(*agent) = true;
                continue;
            }
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                A::HasPath(*agent) = true;
                A::Remaining(*agent) = PathLength(*r, *ag);
                // The floor of 0.01 lets an agent with stoppingDistance 0 arrive despite rounding;
                // with 1.5 it stops 1.5 units short, measured along the path.
                if (A::Remaining(*agent) <= std::max(agent->stoppingDistance, 0.01f)) {
                    // Arrived: stop here and keep the path's end for remainingDistance.
                    r->crowd->resetMoveTarget(index);
                    A::Arrived(*agent) = true;
                    A::Velocity(*agent) = Vector3::zero();
                    dtCrowdAgent* editable = r->crowd->getEditableAgent(index);
                    // The crowd carries velocity from one update to the next and limits its change
                    // by the acceleration. Left alone, an agent at speed 3.5 with acceleration 8
                    // would slide on for about 0.44 seconds.
                    std::fill(std::begin(editable->vel), std::end(editable->vel), 0.0f);
                    std::fill(std::begin(editable->dvel), std::end(editable->dvel), 0.0f);
                }
            } else if (A::Arrived(*agent)) {
                // The crowd may still shift an arrived agent to resolve overlaps; its position
                // follows, but its reported velocity stays zero.
                A::Velocity(*agent) = Vector3::zero();
            }
        }
    }
}

}  // namespace

// ---- NavMesh ----

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<NavMeshData> data) {
    // Missing data, data without a mesh and a failed set-up all give an invalid handle and
    // register nothing. Agents already waiting join the new data at the next Step.
    if (!data || !data->detourMesh()) return NavMeshDataInstance();
    EnsureHooked();
    auto r = std::make_unique<Registered>();
    r->data = std::move(data);
    if (!Rebuild(*r)) return NavMeshDataInstance();
    const std::uint64_t id = Sys().nextId++;
    Sys().instances.emplace(id, std::move(r));
    return NavMeshDataInstance(id);
}

// Also false for a copy of a handle whose data was removed through another copy.
bool NavMeshDataInstance::valid() const { return id_ != 0 && Sys().instances.contains(id_); }

void NavMeshDataInstance::Remove() {
    auto& sys = Sys();
    auto it = sys.instances.find(id_);
    if (it == sys.instances.end()) return;
    // Iterates over a copy because Detach erases from the original map.
    for (auto& [index, ref] : std::map<int, Ref<NavMeshAgent>>(it->second->members)) {
        if (NavMeshAgent* agent = ref.Get()) Detach(*agent, true);
    }
    sys.instances.erase(it);
    id_ = 0;
}

void NavMesh::RemoveAllNavMeshData() {
    // Remove erases the entry it is given, so the loop takes the first one afresh each time
    // instead of holding an iterator.
    while (!Sys().instances.empty()) {
        NavMeshDataInstance instance(Sys().instances.begin()->first);
        instance.Remove();
    }
}

// Looks through all registrations for the mesh point closest to the source; on a tie the earlier
// one stays. An infinite distance is cut to 50 units, and hit is reset first, so a miss leaves the
// default in it.
bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int) {
    hit = NavMeshHit{};
    const float reach = std::isfinite(maxDistance) ? std::max(0.0f, maxDistance) : kDestinationSnap[0];
    const float extents[3] = {reach, reach, reach};
    bool found = false;
    for (auto& [id, r] : Sys().instances) {
        dtPolyRef ref = 0;
        Vector3 onMesh;
        if (!Nearest(*r, sourcePosition, extents, ref, onMesh)) continue;
        const float distance = Vector3::Distance(sourcePosition, onMesh);
        // The search box is a cube, so its corners lie beyond reach: with a reach of 1, a point
        // offset by (0.9, 0, 0.9) is inside the box but 1.27 away, and is rejected.
        if (distance > reach || (found && distance >= hit.distance)) continue;
        hit = NavMeshHit{onMesh, distance, true};
        found = true;
    }
    return found;
}

// ---- NavMeshAgent ----

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Nothing is searched here, so true does not mean the point can be reached. Of several calls
    // before the next Step, the last one counts.
    destination_ = target;
    pendingPlan_ = true;
    arrived_ = false;
    return true;
}

Vector3 NavMeshAgent::destination() const { return destination_.value_or(transform()->position()); }

// Drops the destination and the crowd's target but leaves the agent attached, so it can be given a
// new destination without joining again.
void NavMeshAgent::ResetPath() {
    destination_.reset();
    pendingPlan_ = false;
    hasPath_ = false;
    remainingDistance_ = 0.0f;
    auto it = Sys().instances.find(instance_);
    if (it != Sys().instances.end() && crowdIndex_ >= 0) it->second->crowd->resetMoveTarget(crowdIndex_);
}

// ResetPath comes first because it needs the crowd link that Detach cuts. If no mesh is near, the
// result is false and the transform stays at the requested position, from which Step keeps trying
// to attach.
bool NavMeshAgent::Warp(const Vector3& position) {
    ResetPath();
    transform()->SetPosition(position);
    // Onto the mesh now, so that the caller reads the warped position at once.
    Detach(*this, false);
    Attach(*this, position);
    return crowdIndex_ >= 0;
}

// Only lists the agent; it joins a crowd in the next Step, when its transform's position is read.
void NavMeshAgent::OnEnable() {
    EnsureHooked();
    Sys().agents.emplace_back(this);
}

// Leaves the crowd so that others no longer avoid it, but keeps the destination, which is planned
// again after the agent is re-enabled.
void NavMeshAgent::OnDisable() {
    Detach(*this, true);
    auto& list = Sys().agents;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<NavMeshAgent>& a) { return a.Get() == this; }),
               list.end());
}

// The frame hook and the id counter are kept, so handles from before the reset stay invalid.
void ResetNavigationForTests() {
    Sys().instances.clear();
    Sys().agents.clear();
}

}  // namespace Engine::Navigation
