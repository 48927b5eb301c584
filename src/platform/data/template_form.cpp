#include "platform/data/template_form.h"

#include "platform/data/json_path.h"
#include "platform/scene/registry.h"

namespace glint::data {
using nlohmann::json;

namespace {

// Keys a plain (not instance) object may have in a compact template: every object key but an
// instance's own and "parent", whose meaning depends on where the template is placed.
bool PlainKey(const std::string& k) {
    return IsObjectKey(k) && k != "template" && k != "overrides" && k != "parent";
}

// False where the loader would report something, or where the object's meaning depends on its
// place; the form is then not used.
bool Add(const json& o, const std::string& path, TemplateForm& f) {
    if (!o.is_object()) return false;
    uint32_t index = static_cast<uint32_t>(f.objects.size());
    f.objects.emplace_back();
    // `n` is good only until the children are added, because their emplace_back may move the whole
    // list; `index` stays valid.
    auto* n = &f.objects.back();
    n->entry = &o;
    n->path = path;
    // A nested instance records just its entry, path and id. Its other keys and its own objects
    // are not examined.
    if (o.contains("template")) {
        n->instance = true;
        if (auto it = o.find("id"); it != o.end() && it->is_string()) f.ids.insert(it->get<std::string>());
        return true;
    }
    for (auto& [k, v] : o.items())
        if (!PlainKey(k)) return false;
    if (auto it = o.find("id"); it != o.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) return false;
        n->id = it->get<std::string>();
        f.ids.insert(n->id);
    }
    if (auto it = o.find("name"); it != o.end()) {
        if (!it->is_string()) return false;
        n->name = &*it;
    }
    n->place = Placement::Of(o);
    if (auto it = o.find("components"); it != o.end()) {
        if (!it->is_array()) return false;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& c = (*it)[i];
            if (!c.is_object()) return false;
            auto t = c.find("type");
            if (t == c.end() || !t->is_string() || t->get<std::string>() == "Transform") return false;
            const ComponentType* type = ComponentRegistry::Global().Find(t->get<std::string>());
            if (!type) return false;
            FormComponent fc{type, Pointer(Pointer(path, "components"), i), {}};
            for (auto e = c.begin(); e != c.end(); ++e) {
                if (e.key() == "type") continue;
                // Stays null for "enabled", which is no registered setting; any other key must be
                // known to the type.
                const SettingInfo* s = nullptr;
                if (e.key() == "enabled") {
                    if (!e.value().is_boolean()) return false;
                } else if (!(s = type->FindSetting(e.key()))) {
                    return false;
                }
                fc.entries.push_back({&e.key(), &e.value(), s, Pointer(fc.path, e.key())});
            }
            n->components.push_back(std::move(fc));
        }
    }
    if (auto it = o.find("children"); it != o.end()) {
        if (!it->is_array()) return false;
        std::vector<uint32_t> children;
        for (size_t i = 0; i < it->size(); ++i) {
            // The child's index is the list size just before Add appends it. A root with children
            // A and B, where A has a child C, is stored as root 0, A 1, C 2, B 3, and the root's
            // children are {1, 3}.
            children.push_back(static_cast<uint32_t>(f.objects.size()));
            if (!Add((*it)[i], Pointer(Pointer(path, "children"), i), f)) return false;
        }
        f.objects[index].children = std::move(children);  // the list may have moved
    }
    return true;
}

}  // namespace

// Expects `out` with an empty object list: Add only appends, and the root must land at index 0.
void CompileTemplate(const json& root, std::string file, TemplateForm& out) {
    out.file = std::move(file);
    out.compact = Add(root, "", out);
    if (!out.compact) {
        out.objects.clear();
        out.ids.clear();
    }
}

}  // namespace glint::data
