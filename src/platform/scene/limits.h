#pragma once
// The bounds level data must stay within, kept beside the runtime every module builds on (the
// loader, the physics and input checks and the lights all read them). A level file is outside
// input: past any of these the loader reports an error naming the file and JSON path instead of
// running out of stack, memory or the physics engine's range. docs/reliability.md ("Limits and
// hostile data") lists them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glint::limits {

// Files: a JSON file the loader reads (project, scene, template, timeline) is a regular file of
// at most this many bytes; a FIFO or device is never opened for reading.
inline constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
// Asset files (sprites, sounds, materials) by the same rule, larger.
inline constexpr std::uintmax_t kMaxAssetBytes = 64u << 20;
// Arrays and objects nested deeper than this are refused before parsing (stack and copies grow
// with depth). The deepest shipped file nests 17.
inline constexpr int kMaxJsonDepth = 128;
// Objects of one scene (or one template original) after every template is expanded.
inline constexpr std::size_t kMaxObjects = 20000;
// Templates placed inside templates, and objects placed inside objects.
inline constexpr int kMaxTemplateDepth = 16;
inline constexpr int kMaxObjectDepth = 48;
// Scene paths, template and asset names: characters, and what they may contain.
inline constexpr std::size_t kMaxNameLength = 200;

// Physical values, chosen well inside what Box2D handles (it works in metres, for moving bodies
// of 0.1-10 m; its tree and ray casts assert on non-finite or overflowing bounds).
inline constexpr float kMaxCoordinate = 100000.0f;  // positions, offsets, edge/polygon points (m)
inline constexpr float kMaxSize = 10000.0f;         // box size, radius, edge radius after scaling (m)
inline constexpr float kMaxScale = 10000.0f;        // |scale| of an object
inline constexpr float kMaxAngle = 1.0e6f;          // degrees
inline constexpr float kMaxMass = 1.0e6f;           // kg
inline constexpr float kMaxGravityScale = 1000.0f;
inline constexpr float kMaxGravity = 10000.0f;      // |project gravity| per axis (m/s^2)
inline constexpr float kMaxDrag = 1.0e6f;
inline constexpr float kMaxDensity = 1.0e6f;
inline constexpr float kMinFixedDeltaTime = 1.0f / 10000;  // s
inline constexpr float kMaxFixedDeltaTime = 0.25f;          // s
inline constexpr float kMaxLightRange = 10000.0f;           // m
inline constexpr int kMaxVertCount = 100000;                // a light's mesh vertices
inline constexpr std::size_t kMaxShapePoints = 1000;        // points of one edge or polygon path
// Input timelines: frames, and how far from the origin a world or screen point may lie.
inline constexpr int kMaxFrame = 100000000;  // about 19 days at 60 frames a second
inline constexpr float kMaxScreenCoordinate = 1.0e6f;

// Budgets on totals: what a level may ask for across all its objects, so that any level that
// loads stays well under 1 GiB and keeps its frames short. Past a budget the loader or the
// runtime reports one error and the extra is not made; the rest of the level goes on.
//
// Scene-list entries of a project: checking a scene costs about 240 KB while `validate` runs,
// and the shipped game lists a few dozen.
inline constexpr std::size_t kMaxScenes = 1000;
// Objects Instantiate makes while a level runs: in one frame (a chain of spawners that copy
// themselves doubles every frame), and since the level loaded (as many again as a level file
// may hold; every one costs its components, colliders and the lights' outlines of them).
inline constexpr std::size_t kMaxObjectsMadePerFrame = 500;
inline constexpr std::size_t kMaxObjectsMadePerLevel = 20000;
// Light meshes over all lights of a runtime, in vertices (48 bytes each with their colours,
// texture points and three triangle corners): 2,000,000 is 96 MB. One light may hold up to
// kMaxVertCount; the shipped levels use about 1,000 over all their lights.
inline constexpr std::size_t kMaxLightVertsTotal = 2000000;
inline constexpr std::size_t kLightVertBytes = 48;
// Particles over all particle systems of a runtime (about 64 bytes each): 200,000 is 13 MB, and
// drawing them stays inside a frame. One system may ask for at most this many too.
inline constexpr std::size_t kMaxParticlesTotal = 200000;
// Characters of one text a renderer lays out: wrapped layout costs grow with the length and the
// line count, and a screen shows a few hundred at most.
inline constexpr std::size_t kMaxTextLength = 10000;  // bytes of UTF-8
inline constexpr std::size_t kMaxTextLines = 200;
// How far from the target's corner anything drawn may reach, in pixels: a larger triangle (a
// sprite kilometres across) is clipped to it before SDL, whose software rasteriser overflows its
// 32-bit edge sums on coordinates past about 8,000. Any window the game opens lies inside.
inline constexpr float kMaxDrawnPixels = 4096.0f;
// The solver's default time budget per run (seconds), well inside the design gate's own budget.
inline constexpr double kDefaultSolveSeconds = 600.0;

// True when `v` is finite and |v| <= bound.
inline bool Within(float v, float bound) { return std::isfinite(v) && std::fabs(v) <= bound; }

// False (with a message naming line and column) when JSON text nests lists and objects deeper
// than `maxDepth`; checked before parsing, since copies and walks of the parsed value recurse.
inline bool CheckJsonDepth(std::string_view text, int maxDepth, std::string& error) {
    int depth = 0, line = 1;
    size_t lineStart = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line, lineStart = i + 1;
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                error = "lists and objects nest deeper than " + std::to_string(maxDepth) + " levels (line " +
                        std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) + ")";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace glint::limits
