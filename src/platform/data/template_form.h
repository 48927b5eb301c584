#pragma once
// A template file checked once and kept in a compact form: its objects in a flat list, each
// component's type and settings looked up in the registry, every JSON pointer an error could
// name already written. Instances are built from it without reading or copying the template's
// JSON again; the setting values stay where the parsed file holds them (the form keeps
// pointers into it, so the file's JSON must outlive the form and is never changed).
// A template with anything the loader would report, or whose meaning depends on where it is
// placed (a "parent" key), gets no compact form: its instances read the JSON as before.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/object_entry.h"

namespace glint {

class ComponentType;
struct SettingInfo;

namespace data {

struct FormEntry {                    // one key of a component other than "type", in key order
    const std::string* key;           // the key as the parsed file holds it
    const nlohmann::json* value;
    const SettingInfo* setting;       // null for "enabled"
    std::string path;
};

// One component of a form object: its registered type and its entries in key order.
struct FormComponent {
    const ComponentType* type;
    std::string path;  // "/.../components/N"
    std::vector<FormEntry> entries;
};

// One object of the template, plain or a template placed inside.
struct FormObject {
    const nlohmann::json* entry;  // the object's JSON
    std::string path;
    bool instance = false;        // a template placed inside: built from its entry
    std::string id;               // "" for none
    const nlohmann::json* name = nullptr;
    Placement place;  // its placement keys, pointing into `entry`
    std::vector<FormComponent> components;  // in the entry's order
    std::vector<uint32_t> children;  // indices into TemplateForm::objects
};

// A whole template, made by CompileTemplate.
struct TemplateForm {
    std::string file;  // the template file, for errors
    bool compact = false;        // false: instances are built from the JSON
    std::vector<FormObject> objects;  // [0] is the root
    // The ids an override may name: every object's, not those inside nested instances.
    std::unordered_set<std::string> ids;
};

// Checks the parsed template `root` of `file` and fills its form (compact or not).
void CompileTemplate(const nlohmann::json& root, std::string file, TemplateForm& out);

}  // namespace data
}  // namespace glint
