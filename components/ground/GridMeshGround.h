#pragma once
// Tolvane::GridMeshGround: a blocky ground mesh from a grid of column heights.
//
// - GMGBuilder::Data: heights of modified cells (x, height, z); every other cell has defaultHeight
//   (at least 0). SetHeight(h) stores min(h, gridSize.y) for h >= 0 and resets the cell for h < 0.
//   GetMaxHeight(): the largest stored height, raised to defaultHeight while some cell keeps the
//   default; defaultHeight when nothing is stored.
// - GMGMeshBuilder::GetRegions: cells of equal height merged into rectangles, each grown from the
//   first free cell (x, then z) one row or column per pass in every open direction.
// - Inner walls between adjacent regions of different heights face the lower region; outer walls
//   run along the grid's border, one per run of equal heights, from 0 up.
// - Build: a top quad per region, a quad per wall; vertices centred on the origin in x and z and
//   scaled by modelScale.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/VectorInt.h"
#include "platform/render/Renderer.h"

namespace Engine::Physics {
class MeshCollider;
}

namespace Tolvane::GridMeshGround {

class GMGHub;

class GMGBuilder : public Engine::Behaviour {
public:
    struct Data {
        int defaultHeight = 1;
        Engine::Vector3Int gridSize{10, 2, 10};
        Engine::Vector3 modelScale{1.0f, 1.0f, 1.0f};
        bool hasOuterEdge = true;
        std::vector<Engine::Vector3Int> heights;

        int GetHeight(int x, int z) const;
        int GetHeight(const Engine::Vector2Int& cell) const { return GetHeight(cell.x, cell.y); }
        int GetHeight(const Engine::Vector3Int& cell) const { return GetHeight(cell.x, cell.z); }
        void SetHeight(int x, int z, int h);
        void SetHeight(const Engine::Vector3Int& cell) { SetHeight(cell.x, cell.z, cell.y); }
        bool IsInGrid(const Engine::Vector2Int& cell, bool farEnd = false) const;
        bool AreAllSlotsModified() const;
        int GetMaxHeight() const;
        Engine::Bounds FlatTopBounds() const;
        Data Clone() const { return *this; }
    };

    Data data;

    GMGHub* hub();
    Engine::Render::MeshPtr Build();
    Engine::Render::MeshPtr CreateMesh() const;
    static bool IsMeshFromBuilder(const Engine::Render::Mesh* mesh);

private:
    Engine::Ref<GMGHub> hub_;
};

class GMGHub : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Render::MeshFilter> mf;
    Engine::Ref<Engine::Render::MeshRenderer> mr;
    Engine::Ref<Engine::Physics::MeshCollider> mc;
    Engine::Ref<GMGBuilder> builder;

    void Setup();
    void GetComps();
    void SetMesh(Engine::Render::MeshPtr m);
};

class GridMeshGround {};

class GMGMeshBuilder {
public:
    struct Region {
        Engine::Vector3Int minSlot;
        Engine::Vector3Int maxSlot;
        bool hasOuterEdge = false;
        int height() const { return minSlot.y; }
        bool IsValid() const { return true; }
    };

    struct Edge {
        std::optional<Region> r1;
        std::optional<Region> r2;
        bool isOuterEdge = false;
        bool alongZ = false;
        Engine::Vector3Int edgeMin;
        Engine::Vector3Int edgeMax;
        Engine::Vector3 normal;
    };

    struct Quad {
        Engine::Vector3 verts[4];
        Engine::Vector3 norms[4];
        Engine::Vector2 uvs[4];
    };

    struct QuickMesh {
        std::vector<Engine::Vector3> verts;
        std::vector<Engine::Vector3> norms;
        std::vector<Engine::Vector2> uvs;
        std::vector<int> tris;
        void Add(const Quad& quad);
    };

    GMGMeshBuilder() = delete;

    static std::vector<Region> GetRegions(const GMGBuilder::Data& data);
    static std::vector<Edge> GetRegionEdges(const std::vector<Region>& regions);
    static std::vector<Edge> GetOuterEdges(const GMGBuilder::Data& data);
    static Engine::Render::MeshPtr Build(const GMGBuilder::Data& data);
};

}  // namespace Tolvane::GridMeshGround
