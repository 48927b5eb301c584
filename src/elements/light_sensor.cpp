#include "elements/light_sensor.h"

#include <algorithm>
#include <cmath>

#include "elements/color_symbol.h"
#include "lighting/light2d.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/assets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/limits.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
using Allowed = ColorConstants::AllowedColors;

constexpr float kDegPerKey = 114.59156f;  // an outline key is half the clockwise angle, in radians
constexpr float kKeySlack = 1e-5f;        // keys this close may sort either way
constexpr float kOnEdge = 1e-4f;          // a point this near a fan triangle's edge is inside it
constexpr int kMaxDrawnEntries = 1000;    // the mesh draws no more entries than this
constexpr int kRimSamples = 8;            // points on a sensor's circle besides its centre

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside the triangle (0, a, b), edges included, whichever way it winds.
bool InFanTriangle(Vec2 a, Vec2 b, Vec2 q) {
    const float area = Cross(a, b);
    if (std::fabs(area) <= 1e-12f) return false;  // a sliver along one ray: its neighbours cover it
    const float s = area > 0 ? 1.0f : -1.0f;
    auto side = [&](Vec2 from, Vec2 to) {
        const Vec2 e{to.x - from.x, to.y - from.y};
        const float len = std::sqrt(e.x * e.x + e.y * e.y);
        return s * Cross(e, Vec2{q.x - from.x, q.y - from.y}) >= -kOnEdge * len;
    };
    return side(Vec2{0, 0}, a) && side(a, b) && side(b, Vec2{0, 0});
}

}  // namespace

bool LightSensor::RuleOf(Color c, Allowed& rule) {
    const float top = std::max({c.r, c.g, c.b});
    if (!(top > 0)) return false;
    const bool r = c.r >= 0.5f * top, g = c.g >= 0.5f * top, b = c.b >= 0.5f * top;
    if (r && g && b) rule = Allowed::White;
    else if (g && b) rule = Allowed::Cyan;
    else if (r && b) rule = Allowed::Magenta;
    else if (r && g) rule = Allowed::Yellow;
    else return false;
    return true;
}

bool LightSensor::Accepted(const Light2D& light) const {
    if (!(light.Intensity > 0)) return false;  // draws nothing
    Allowed rule;
    const bool hasRule = RuleOf(light.LightColor, rule);
    if (accepts == Accepts::Any) return hasRule || std::max({light.LightColor.r, light.LightColor.g, light.LightColor.b}) > 0;
    return hasRule && static_cast<int>(rule) + 1 == static_cast<int>(accepts);
}

// The outline runs clockwise by key from world up, closed by a copy of its first entry; the
// mesh draws triangle t from the light's centre to entries t and t + 1, leaving out the one
// that would cross a spot light's dark side. The point's key finds the few triangles that can
// hold it. Keys were taken in world space when the rays were cast; the outline's points are in
// the light's own frame, where its current transform draws them. The offset between the two is
// read off one entry, so a light turned since its pass is still read as it is drawn.
bool LightSensor::InOutline(const Light2D& light, Vec2 world) {
    const auto& hits = light.raycastHits();
    const int m = std::min(static_cast<int>(hits.size()), kMaxDrawnEntries);
    if (light.Angle == 0 || m < 2 || hits.size() >= light.vertBuffer().size()) return false;  // nothing drawn
    const Transform* t = light.transform();
    const Vec3 c = t->position();
    const float dx = world.x - c.x, dy = world.y - c.y;
    const float reach = light.Range * 1.0001f + kOnEdge;
    if (dx * dx + dy * dy > reach * reach) return false;

    const Affine2D f = Affine2D::Of(*t);
    const float det = f.a * f.d - f.b * f.c;
    if (std::fabs(det) < 1e-20f) return false;
    const Vec2 q{(f.d * dx - f.c * dy) / det, (-f.b * dx + f.a * dy) / det};
    const float turn = det < 0 ? -1.0f : 1.0f;  // a mirrored light runs its local angles backwards

    int ref = 0;
    while (ref < m && hits[static_cast<size_t>(ref)].point.sqrMagnitude() < 1e-10f) ++ref;
    if (ref == m) return false;
    auto localDeg = [](Vec2 p) { return std::atan2(p.x, p.y) * 57.29578f; };
    const float offset = hits[static_cast<size_t>(ref)].angle * kDegPerKey - turn * localDeg(hits[static_cast<size_t>(ref)].point);
    const float key = mathf::Wrap360(turn * localDeg(q) + offset) / kDegPerKey;

    // Search the sorted entries (the closing copy left out) for the keys around the point's.
    const int n = m - 1;  // triangles 0 .. n - 1
    auto begin = hits.begin(), end = hits.begin() + n;
    const int first = static_cast<int>(
        std::lower_bound(begin, end, key - kKeySlack, [](const Light2D::PointAngle& e, float k) { return e.angle < k; }) - begin);
    const int last = static_cast<int>(
        std::upper_bound(begin, end, key + kKeySlack, [](float k, const Light2D::PointAngle& e) { return k < e.angle; }) - begin);
    const bool spot = light.Angle != 360.0f;
    for (int i = first - 1; i <= last - 1; ++i) {
        const int tri = i < 0 || i >= n ? n - 1 : i;  // before the first key or past the last: the closing one
        const auto& a = hits[static_cast<size_t>(tri)];
        if (spot && Light2D::CloseEnough(a.angle, light.maxAngle(), 0.001f)) continue;
        if (InFanTriangle(a.point, hits[static_cast<size_t>(tri) + 1].point, q)) return true;
    }
    return false;
}

bool LightSensor::SampleLit(Vec2 p) const {
    for (const Light2D* light : Light2D::_manager().lights())
        if (light->isActiveAndEnabled() && Accepted(*light) && InOutline(*light, p)) return true;
    return false;
}

bool LightSensor::Measure() const {
    const Vec3 c3 = transform()->position();
    const Vec2 c{c3.x, c3.y};
    const bool all = coverage == Coverage::All;
    const bool centre = SampleLit(c);
    if (radius <= 0 || centre != all) return centre;
    for (int k = 0; k < kRimSamples; ++k) {
        const float a = static_cast<float>(k) * (6.2831853f / kRimSamples);
        const bool lit = SampleLit(Vec2{c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
        if (lit != all) return lit;
    }
    return all;
}

void LightSensor::LightsReaching(std::vector<const Light2D*>& out) const {
    out.clear();
    const Vec3 c3 = transform()->position();
    for (const Light2D* light : Light2D::_manager().lights()) {
        if (!light->isActiveAndEnabled() || !Accepted(*light)) continue;
        bool reaches = InOutline(*light, Vec2{c3.x, c3.y});
        for (int k = 0; k < kRimSamples && !reaches && radius > 0; ++k) {
            const float a = static_cast<float>(k) * (6.2831853f / kRimSamples);
            reaches = InOutline(*light, Vec2{c3.x + radius * std::cos(a), c3.y + radius * std::sin(a)});
        }
        if (reaches) out.push_back(light);
    }
}

void LightSensor::DrawSelectedGizmos() {
    const Color warm{1.0f, 0.85f, 0.3f, 1};
    const Vec2 c = transform()->position().xy();
    std::vector<const Light2D*> lights;
    LightsReaching(lights);
    for (const Light2D* light : lights) Gizmos::Line(c, light->transform()->position().xy(), warm);
    if (radius > 0) Gizmos::WireSphere(c, radius, warm);
}

void LightSensor::OnFirstFrame() {
    if (runtime().editMode) return;
    if (Light2D::_manager().lights().empty() && !warnedNoLight_) {
        warnedNoLight_ = true;
        Log::Warning("no light in the level: the sensor stays dark", DescribeComponent(this));
    }
}

void LightSensor::OnUpdate() {
    if (runtime().editMode || state_ == State::Latched) return;
    const bool lit = Measure();
    if (lit == (state_ != State::Dark)) return;
    if (lit) {
        state_ = mode == Mode::Latched ? State::Latched : State::Lit;
        Fire(onLit, "onLit");
    } else {
        state_ = State::Dark;
        Fire(onDark, "onDark");
    }
}

// A switched-off sensor reads dark and tells no one; a latched one keeps its latch.
void LightSensor::OnDisable() {
    Renderer::OnDisable();
    if (state_ == State::Lit) state_ = State::Dark;
}

void LightSensor::Fire(const std::vector<SensorAction>& actions, const char* list) {
    for (size_t i = 0; i < actions.size(); ++i)
        if (!actions[i].Run() && !warnedAction_) {
            warnedAction_ = true;
            Log::Warning(std::string(list) + "[" + std::to_string(i) + "]: its target is gone or cannot do it; skipped",
                         DescribeComponent(this));
        }
}

void LightSensor::CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& out) const {
    if (!(radius >= 0 && radius <= limits::kMaxSize))
        out.emplace_back("radius", "must lie from 0 to " + std::to_string(static_cast<int>(limits::kMaxSize)) + " m");
    if (!(symbolSize >= 0 && symbolSize <= limits::kMaxSize))
        out.emplace_back("symbolSize", "must lie from 0 to " + std::to_string(static_cast<int>(limits::kMaxSize)) + " m");
    for (auto* list : {&onLit, &onDark})
        for (size_t i = 0; i < list->size(); ++i)
            if (std::string p = (*list)[i].Problem(); !p.empty())
                out.emplace_back(std::string(list == &onLit ? "onLit" : "onDark") + "/" + std::to_string(i), p);
}

void LightSensor::Build(DrawList& out) {
    // The state by symbol and colour: a grey ring (dark); a warm filled sun in its ring, with a
    // halo (lit); a gold padlock in a gold ring (latched). A colour rule adds its own symbol in
    // its colour; the radius shows as a faint ring.
    static constexpr const char* kNames[5] = {"ring", "circle", "lock", "glow", nullptr};
    for (int i = 0; i < 4; ++i)
        if (!sprites_[static_cast<size_t>(i)]) sprites_[static_cast<size_t>(i)] = Assets::Get<Sprite>(kNames[i]);
    const int s = static_cast<int>(state_);
    const Color ink[3] = {{0.5f, 0.55f, 0.65f, 0.9f}, {1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.72f, 0.15f, 1.0f}};
    const Vec3 c3 = transform()->position();
    const Vec2 c{c3.x, c3.y};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    auto quad = [&](size_t sprite, float h, Color color) {
        if (!sprites_[sprite] || h <= 0) return;
        out.Begin(this, sprites_[sprite].get(), BlendMode::Alpha, sortingLayerOrder(), sortingOrder, instanceId(),
                  gameObject()->layer());
        const Vec2 p[4] = {c + Vec2{-h, -h}, c + Vec2{h, -h}, c + Vec2{h, h}, c + Vec2{-h, h}};
        out.AddQuad(p, uv, color);
        out.End();
    };
    const float h = symbolSize * 0.5f;
    if (radius > 0) quad(0, radius, Color{ink[s].r, ink[s].g, ink[s].b, 0.35f});
    if (state_ != State::Dark) quad(3, h * 2.2f, Color{ink[s].r, ink[s].g, ink[s].b, 0.45f});
    quad(1, h * 1.05f, Color{0.02f, 0.03f, 0.08f, 0.8f});  // a dark disc behind, readable on any floor
    quad(0, h, ink[s]);
    if (state_ == State::Lit) quad(1, h * 0.55f, ink[s]);
    if (state_ == State::Latched) quad(2, h * 0.6f, ink[s]);
    if (accepts != Accepts::Any) {
        const Allowed rule = static_cast<Allowed>(static_cast<int>(accepts) - 1);
        if (!sprites_[4]) sprites_[4] = Assets::Get<Sprite>(ColorSymbol::SymbolSprite(rule));
        const Color tint = ColorConstants::ConvertTo(rule);
        // Beside the ring, lower right, so the state symbol stays whole.
        const Vec2 at = c + Vec2{h * 0.95f, -h * 0.95f};
        if (sprites_[4]) {
            out.Begin(this, sprites_[4].get(), BlendMode::Alpha, sortingLayerOrder(), sortingOrder, instanceId(),
                      gameObject()->layer());
            const float r = h * 0.45f;
            const Vec2 p[4] = {at + Vec2{-r, -r}, at + Vec2{r, -r}, at + Vec2{r, r}, at + Vec2{-r, r}};
            out.AddQuad(p, uv, Color{tint.r, tint.g, tint.b, 1});
            out.End();
        }
    }
}

}  // namespace glint
