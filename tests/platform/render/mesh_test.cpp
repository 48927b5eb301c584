// The mesh's box: taken over every vertex, or over a prefix when the rest lie at the origin.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "platform/render/mesh.h"

using namespace glint;

namespace {

// Gives two meshes the same vertices, one of them also the head's length, and requires equal
// boxes: the full scan is the reference, so no expected box is written by hand.
TEST(MeshBoxTest, APrefixBeforeVerticesAtTheOriginGivesTheWholeBox) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vec3> head;
    };
    const Case cases[] = {
        {"a fan from the origin", {{0, 0, 0}, {1, 2, 0}, {-3, 0.5f, 0}, {2, -1, 0}}},
        {"every point on one side of the origin", {{1, 2, 0}, {3, 4, 0}, {2, 5, 0}}},
        {"negative zeros", {{-0.0f, 0, 0}, {0, -0.0f, 0}, {-0.0f, -0.0f, 0}}},
        {"a NaN point first", {{nan, 1, 0}, {2, nan, 0}, {-1, -1, 0}}},
        {"a NaN point later", {{1, 1, 0}, {nan, nan, 0}, {-2, 3, 0}}},
        {"nothing before the origin's", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no tail the origin must stay out of the box: the one-sided case spans (1, 2) to (3,
        // 5), but starts at (0, 0) once a tail vertex exists.
        for (size_t tail : {0u, 1u, 5u}) {
            std::vector<Vec3> all = c.head;
            all.resize(c.head.size() + tail, Vec3{});
            Mesh whole, prefix;
            whole.SetVertices(all);
            prefix.SetVertices(all, c.head.size());
            const Bounds2D &a = whole.bounds(), &b = prefix.bounds();
            // Compared as bytes, since == would take -0 for 0 and find a NaN unequal to itself.
            EXPECT_TRUE(std::memcmp(&a.min, &b.min, sizeof(Vec2)) == 0 && std::memcmp(&a.max, &b.max, sizeof(Vec2)) == 0 &&
                        a.empty == b.empty)
                << tail << " at the origin";
            // The prefix narrows only the box's scan; the tail must still be stored.
            EXPECT_EQ(prefix.vertices().size(), all.size());
        }
    }
}

}  // namespace
