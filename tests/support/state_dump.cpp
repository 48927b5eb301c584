/*
 * Turns a runtime into text with one JSON object a line, replacing instance handles, which can
 * differ between runs, by labels that follow from order alone. Scene objects are all labelled
 * first, then written in label order. Writing a setting can uncover an object outside the scene;
 * its tree is labelled and joins the end of the same queue, so the same loop writes it later.
 */
#include "support/state_dump.h"

#include <deque>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint::test {
namespace {
using nlohmann::json;

// Good for one Run: labels and queue only grow, so a second would repeat the earlier lines.
class Describer {
public:
    std::string Run(const Runtime& rt) {
        // Labels everything before writing, so a reference to a later object finds its "o" label
        // instead of being taken for an original.
        for (GameObject* go : rt.objects()) Label(go, "o");
        std::string out;
        // Goes by index and rereads the size because Line can append to order_, which would
        // invalidate deque iterators.
        for (size_t i = 0; i < order_.size(); ++i) out += Line(order_[i]) + "\n";
        return out;
    }

private:
    // Labels an object, its transform and its components; originals outside the scene are
    // labelled (with their whole tree) when a setting first names them.
    void Label(GameObject* go, const char* prefix) {
        if (labels_.count(go->instanceId())) return;
        // Both prefixes share one count: after three scene objects o0 to o2, the first original is
        // p3, its transform p3.t and its second component p3.c1.
        std::string l = prefix + std::to_string(order_.size());
        order_.push_back(go);
        labels_[go->instanceId()] = l;
        labels_[go->transform()->instanceId()] = l + ".t";
        for (size_t i = 0; i < go->components().size(); ++i)
            labels_[go->components()[i]->instanceId()] = l + ".c" + std::to_string(i);
        // Only originals recurse; scene objects, children included, come from the runtime's own
        // list.
        if (*prefix == 'p')
            for (Transform* c : go->transform()->children()) Label(c->gameObject(), "p");
    }

    // Replaces {"ref": handle} by the label (labelling originals on the way).
    void Relabel(json& j) {
        // Only an object whose sole key is "ref" with an array value counts as a reference;
        // anything else is searched deeper below.
        if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_array()) {
            Object* o = Object::Lookup({j["ref"][0].get<uint32_t>(), j["ref"][1].get<uint32_t>()});
            if (o && !labels_.count(o->instanceId())) {
                GameObject* go = dynamic_cast<GameObject*>(o);
                if (!go)
                    if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
                // Climbs to the root first, so the tree is labelled from the top whichever part of
                // it was named.
                if (go) {
                    while (go->transform()->parent()) go = go->transform()->parent()->gameObject();
                    Label(go, "p");
                }
            }
            // A handle that finds no object, or one that could not be labelled, reads "?".
            auto it = o ? labels_.find(o->instanceId()) : labels_.end();
            j = it == labels_.end() ? json("?") : json(it->second);
            return;
        }
        if (j.is_structured())
            for (auto& e : j) Relabel(e);
    }

private:
    std::string Line(GameObject* go) {
        Transform* t = go->transform();
        json o;
        o["label"] = labels_[go->instanceId()];
        o["name"] = go->name();
        o["tag"] = go->tag();
        o["layer"] = go->layer();
        o["active"] = go->activeSelf();
        o["prototype"] = go->isPrototype();
        // This is the label of the parent's transform, such as "o0.t"; a root has "".
        o["parent"] = t->parent() ? labels_[t->parent()->instanceId()] : "";
        Vec3 p = t->localPosition(), s = t->localScale();
        Quat q = t->localRotation();
        o["position"] = {p.x, p.y, p.z};
        o["rotation"] = {q.x, q.y, q.z, q.w};
        o["scale"] = {s.x, s.y, s.z};
        json comps = json::array();
        for (auto& c : go->components()) {
            json cj;
            cj["type"] = c->type().name();
            cj["enabled"] = c->enabled();
            for (auto& s : c->type().settings()) {
                json v;
                if (s.write) s.write(*c, v);
                else v = "(not written)";
                Relabel(v);
                cj[s.name] = v;
            }
            comps.push_back(cj);
        }
        o["components"] = comps;
        return o.dump();
    }

    std::unordered_map<uint64_t, std::string> labels_;
    std::deque<GameObject*> order_;
};

}  // namespace

std::string DescribeState(const Runtime& rt) {
    return Describer().Run(rt);
}

}  // namespace glint::test
