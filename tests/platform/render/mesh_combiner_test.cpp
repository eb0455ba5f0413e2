// A rigid part of the scene merged into one mesh per material.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/assets/component_registry.h"
#include "platform/assets/instantiate.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_combiner.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

using namespace vexa;

namespace {

MeshRenderer& piece(Engine& e, GameObject& parent, const char* name, Vector3 at, Color color,
                    const std::string& texture = "") {
    GameObject& o = e.createObject(name);
    o.transform().setParent(&parent.transform(), false);
    o.transform().setLocalPosition(at);
    o.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(makeBox({1, 1, 1}));
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.color = color;
    r.texture = texture;
    return r;
}

// A body of five pieces in three looks, and a wheel with a combiner of its own.
struct Car {
    GameObject* root = nullptr;
    GameObject* wheel = nullptr;
    std::vector<MeshRenderer*> body, wheelParts;
    MeshRenderer* off = nullptr;
    MeshRenderer* hidden = nullptr;

    explicit Car(Engine& e) {
        root = &e.createObject("Body");
        root->transform().setPosition({10, 0, 0});
        body.push_back(&piece(e, *root, "Chassis", {0, 0, 0}, Color::red()));
        body.push_back(&piece(e, *root, "Cabin", {0, 1, 0}, Color(0.1f, 0.1f, 0.2f)));
        body.push_back(&piece(e, *root, "Stripe", {0, 2, 0}, Color::white()));
        body.push_back(&piece(e, *root, "Plate", {0, 0, 2}, Color::white(), "kerb"));
        body.push_back(&piece(e, *root, "Glass", {0, 0, -2}, Color(0.5f, 0.5f, 1, 0.4f)));
        off = &piece(e, *root, "Off", {3, 0, 0}, Color::green());
        off->setEnabled(false);
        hidden = &piece(e, *root, "Hidden", {4, 0, 0}, Color::green());
        hidden->gameObject().setActive(false);
        wheel = &e.createObject("Wheel");
        wheel->transform().setParent(&root->transform(), false);
        wheel->transform().setLocalPosition({1, 0, 0});
        wheelParts.push_back(&piece(e, *wheel, "Tyre", {0, 0, 0}, Color::black()));
        wheelParts.push_back(&piece(e, *wheel, "Hub", {0.1f, 0, 0}, Color::gray()));
        // Added after the pieces, as a scene file's loader has them all before anything wakes.
        wheel->addComponent<MeshCombiner>().combine();
        root->addComponent<MeshCombiner>().combine();
    }
};

std::vector<const MeshDraw*> drawsOf(const DrawList& list, const GameObject& o) {
    std::vector<const MeshDraw*> out;
    for (const MeshDraw& d : list.meshes)
        if (d.object == &o) out.push_back(&d);
    return out;
}

} // namespace

TEST(MeshCombiner, APartDrawsOneMeshPerMaterialAndLeavesTurningPiecesToTheirOwn) {
    Engine e;
    Car car(e);
    const auto& groups = car.root->getComponent<MeshCombiner>()->groups();
    // Plain colours share one mesh; the textured and the see-through pieces get their own.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].texture, "");
    EXPECT_EQ(groups[0].color, Color::white());
    EXPECT_EQ(groups[1].texture, "kerb");
    EXPECT_FLOAT_EQ(groups[2].color.a, 0.4f);
    for (MeshRenderer* r : car.body) EXPECT_TRUE(r->merged) << r->gameObject().name;
    EXPECT_FALSE(car.off->merged) << "switched-off and inactive pieces are left as they are";
    EXPECT_FALSE(car.hidden->merged);
    ASSERT_EQ(car.wheel->getComponent<MeshCombiner>()->groups().size(), 1u);
    for (MeshRenderer* r : car.wheelParts) EXPECT_TRUE(r->merged);

    DrawList list;
    list.gather(e, 3);
    EXPECT_EQ(list.meshes.size(), 4u) << "three looks of the body and one wheel";
    const auto body = drawsOf(list, *car.root), wheel = drawsOf(list, *car.wheel);
    ASSERT_EQ(body.size(), 3u);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(body[0]->model, car.root->transform().localToWorldMatrix());
    EXPECT_EQ(*body[1]->texture, "kerb");
    EXPECT_EQ(wheel[0]->model, car.wheel->transform().localToWorldMatrix()) << "the wheel turns on its own";

    // A piece switched on later draws on its own; a combiner switched off hides what it merged.
    car.off->setEnabled(true);
    car.root->getComponent<MeshCombiner>()->setEnabled(false);
    list.gather(e, 3);
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].object, &car.off->gameObject());
}

TEST(MeshCombiner, MergedVerticesKeepEachPiecesPlaceColourAndFacing) {
    Engine e;
    GameObject& root = e.createObject("Root");
    root.transform().setLocalScale({2, 2, 2}); // the root's own pose stays in its model matrix
    piece(e, root, "Left", {-1, 0, 0}, Color::red());
    MeshRenderer& mirrored = piece(e, root, "Mirrored", {1, 0, 0}, Color::blue());
    mirrored.transform().setLocalScale({-1, 1, 1});
    root.addComponent<MeshCombiner>().combine();
    ASSERT_EQ(root.getComponent<MeshCombiner>()->groups().size(), 1u);
    const Mesh& m = *root.getComponent<MeshCombiner>()->groups()[0].mesh;

    const Mesh box = makeBox({1, 1, 1});
    ASSERT_EQ(m.vertices.size(), 2 * box.vertices.size());
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    EXPECT_EQ(m.boundsMin(), (Vector3{-1.5f, -0.5f, -0.5f}));
    EXPECT_EQ(m.boundsMax(), (Vector3{1.5f, 0.5f, 0.5f}));
    EXPECT_EQ(m.colors.front(), Color::red());
    EXPECT_EQ(m.colors.back(), Color::blue());
    // Fronts stay outside, the mirrored piece's too: each triangle's clockwise normal points along its vertex
    // normal.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                      c = m.vertices[m.triangles[t + 2]];
        EXPECT_GT(dot(cross(b - a, c - a), m.normals[m.triangles[t]]), 0) << "triangle " << t / 3;
    }
}

TEST(MeshCombiner, CopiesShareTheirMergedMeshesAndHeadlessRunsMergeNothing) {
    registerPlatformComponents(); // copies are made by type name
    Engine e;
    Car car(e);
    GameObject& copy = instantiate(*car.root);
    // No renderer in this engine: the copy wakes without merging and draws its pieces, until asked.
    EXPECT_TRUE(copy.getComponent<MeshCombiner>()->groups().empty());
    DrawList list;
    list.gather(e, 3);
    EXPECT_EQ(list.meshes.size(), 4u + 7u) << "the merged original and the copy's seven pieces";
    for (MeshCombiner* c : copy.getComponentsInChildren<MeshCombiner>()) c->combine();
    const auto& a = car.root->getComponent<MeshCombiner>()->groups();
    const auto& b = copy.getComponent<MeshCombiner>()->groups();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].mesh, b[i].mesh) << i;
}

// Each piece of a coarse mesh is its bounding box, in its place and colour; where the pieces are
// boxes already there is nothing to gain and no coarse mesh.
TEST(MeshCombiner, TheCoarseMeshDrawsEachPieceAsItsBoundingBox) {
    Engine e;
    GameObject& part = e.createObject("Part");
    const auto add = [&](const char* name, Vector3 at, Mesh mesh, Color color) {
        GameObject& o = e.createObject(name);
        o.transform().setParent(&part.transform(), false);
        o.transform().setLocalPosition(at);
        o.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(std::move(mesh));
        o.addComponent<MeshRenderer>().color = color;
    };
    add("Ball", {2, 0, 0}, makeSphere(0.5f), Color::red());
    add("Round", {0, 1, 0}, makeRoundedBox({1, 0.5f, 2}, 0.1f), Color::blue());
    add("Plate", {0, 0, 0}, makeBox({1, 0.1f, 1}), Color::white());
    auto& combiner = part.addComponent<MeshCombiner>();
    combiner.combine();
    ASSERT_EQ(combiner.groups().size(), 1u);
    const MeshCombiner::Group& g = combiner.groups()[0];
    ASSERT_TRUE(g.coarse);
    EXPECT_EQ(g.coarse->triangleCount(), 36u) << "three boxes";
    EXPECT_LT(g.coarse->triangleCount() * 4, g.mesh->triangleCount());
    EXPECT_EQ(g.coarse->boundsMin(), g.mesh->boundsMin());
    EXPECT_EQ(g.coarse->boundsMax(), g.mesh->boundsMax());
    ASSERT_EQ(g.coarse->colors.size(), g.coarse->vertices.size());
    for (size_t i = 0; i < g.coarse->vertices.size(); ++i)
        EXPECT_EQ(g.coarse->colors[i] == Color::red(), g.coarse->vertices[i].x > 1.4f) << "the ball's box, at " << i;

    Engine plain;
    Car car(plain);
    for (const MeshCombiner::Group& boxes : car.root->getComponent<MeshCombiner>()->groups())
        EXPECT_FALSE(boxes.coarse) << "boxes only";
}

// A coarse mesh leaves out what adds nothing to the picture: a piece inside another's box, or one
// of the same colour out of it by a hair (a fraction of a pixel at the coarse version's size). A
// piece of another colour showing at all stays, as does what stands clear.
TEST(MeshCombiner, TheCoarseMeshLeavesOutPiecesHiddenInAnotherBox) {
    Engine e;
    GameObject& wheel = e.createObject("Wheel");
    const auto add = [&](const char* name, Vector3 at, Quaternion turn, Mesh mesh, Color color) {
        GameObject& o = e.createObject(name);
        o.transform().setParent(&wheel.transform(), false);
        o.transform().setLocalPosition(at);
        o.transform().setLocalRotation(turn);
        o.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(std::move(mesh));
        o.addComponent<MeshRenderer>().color = color;
    };
    const Quaternion side = Quaternion::euler(0, 0, 90); // a wheel's axle along x
    add("Tyre", {}, side, makeCylinder(0.28f, 0.26f, 14), Color::black());
    add("Tread", {-0.135f, 0, 0}, {}, makeBox({0.28f, 0.5f, 0.5f}), Color::black()); // out by 0.015
    add("Spoke", {-0.13f, 0, 0}, {}, makeBox({0.26f, 0.3f, 0.05f}), Color::white()); // within
    add("Hub", {}, side, makeCylinder(0.16f, 0.28f, 10), Color::gray());             // out by 0.02
    add("Axle", {-0.3f, 0, 0}, side, makeCylinder(0.05f, 0.4f, 8), Color::red());     // far out
    auto& combiner = wheel.addComponent<MeshCombiner>();
    combiner.combine();
    ASSERT_EQ(combiner.groups().size(), 1u);
    const MeshCombiner::Group& g = combiner.groups()[0];
    ASSERT_TRUE(g.coarse);
    EXPECT_EQ(g.coarse->triangleCount(), 36u) << "the boxes of the tyre, the hub and the axle";
    const auto shows = [&](Color c) {
        return std::find(g.coarse->colors.begin(), g.coarse->colors.end(), c) != g.coarse->colors.end();
    };
    EXPECT_FALSE(shows(Color::white())) << "the spoke";
    EXPECT_TRUE(shows(Color::gray())) << "the hub";
    EXPECT_TRUE(shows(Color::red())) << "the axle";
}

// The medium mesh keeps a rounded piece's flat faces and size and turns its rounded edges and
// corners into a few facets.
TEST(MeshCombiner, TheMediumMeshFoldsRoundedEdgesIntoFacets) {
    Engine e;
    GameObject& part = e.createObject("Part");
    GameObject& body = e.createObject("Body");
    body.transform().setParent(&part.transform(), false);
    const Vector3 size{1.3f, 0.4f, 2.7f};
    body.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(makeRoundedBox(size, 0.12f, 2));
    body.addComponent<MeshRenderer>().color = Color::red();
    auto& combiner = part.addComponent<MeshCombiner>();
    combiner.combine();
    ASSERT_EQ(combiner.groups().size(), 1u);
    const MeshCombiner::Group& g = combiner.groups()[0];
    ASSERT_TRUE(g.medium);
    EXPECT_LT(g.medium->triangleCount() * 2, g.mesh->triangleCount());
    EXPECT_GT(g.medium->triangleCount(), g.coarse->triangleCount());
    const float cell = 0.4f / 2;
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(g.medium->boundsMax()[a] - g.medium->boundsMin()[a], size[a], cell) << "axis " << a;
    }
    int up = 0;
    for (size_t i = 0; i < g.medium->normals.size(); ++i) {
        EXPECT_NEAR(g.medium->normals[i].magnitude(), 1, 1e-4f);
        up += g.medium->normals[i].y > 0.999f;
        EXPECT_EQ(g.medium->colors[i], Color::red());
    }
    EXPECT_GT(up, 0) << "the top stays flat and lit as before";
}
