#include "platform/data/canonical_json.h"

#include <charconv>
#include <cstdio>
#include <version>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/data/object_entry.h"

namespace glint::data {
using Json = nlohmann::ordered_json;

namespace {

constexpr int kIndent = 2;

bool IsEntry(const Json& j) {
    return j.is_object() && (j.contains("id") || j.contains("template") || j.contains("components") || j.contains("children"));
}

// What an object is, for the order of its keys.
enum class Kind { Plain, Entry, Component };

void Inline(const Json& j, Kind kind, std::string& out);

void Key(const std::string& k, std::string& out) {
    out += Json(k).dump();
    out += ": ";
}

// Calls f(key, value) in written order: an object entry's keys in the level format's order, a
// component's "type" first, anything else as the file has them.
template <class F>
void ForEachKey(const Json& o, Kind kind, F&& f) {
    if (kind == Kind::Entry) {
        for (std::string_view key : kObjectKeys)
            if (auto it = o.find(std::string(key)); it != o.end()) f(it.key(), it.value());
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!IsObjectKey(it.key())) f(it.key(), it.value());
        return;
    }
    if (kind == Kind::Component)
        if (auto it = o.find("type"); it != o.end()) f(it.key(), it.value());
    for (auto it = o.begin(); it != o.end(); ++it)
        if (kind != Kind::Component || it.key() != "type") f(it.key(), it.value());
}

// The kind of the elements of list `key` of an object of kind `kind`.
Kind ElementKind(Kind kind, const std::string& key, const Json& element) {
    if (kind != Kind::Entry) return Kind::Plain;
    if (key == "children") return IsEntry(element) ? Kind::Entry : Kind::Plain;
    if (key == "components") return Kind::Component;
    return Kind::Plain;
}

void Inline(const Json& j, Kind kind, std::string& out) {
    if (j.is_object()) {
        if (j.empty()) return void(out += "{}");
        out += '{';
        bool first = true;
        ForEachKey(j, kind, [&](const std::string& k, const Json& v) {
            if (!first) out += ", ";
            first = false;
            Key(k, out);
            if (v.is_array() && !v.empty()) {
                out += '[';
                for (size_t i = 0; i < v.size(); ++i) {
                    if (i) out += ", ";
                    Inline(v[i], ElementKind(kind, k, v[i]), out);
                }
                out += ']';
            } else {
                Inline(v, Kind::Plain, out);
            }
        });
        out += '}';
    } else if (j.is_array()) {
        if (j.empty()) return void(out += "[]");
        out += '[';
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            Inline(j[i], Kind::Plain, out);
        }
        out += ']';
    } else if (j.is_number()) {
        out += NumberText(j);
    } else {
        out += j.dump();
    }
}

std::string Pad(int n) { return std::string(static_cast<size_t>(n), ' '); }

// An object entry starting at the current column: its keys on one line and, when it has
// children, each child entry on a line of its own below it.
void Entry(const Json& e, int indent, std::string& out) {
    auto children = e.find("children");
    if (children == e.end() || !children->is_array() || children->empty()) return Inline(e, Kind::Entry, out);
    Json head = e;
    head.erase("children");
    std::string line;
    Inline(head, Kind::Entry, line);
    line.pop_back();  // the closing brace: the children follow
    out += line;
    out += head.empty() ? "\"children\": [\n" : ", \"children\": [\n";
    for (size_t i = 0; i < children->size(); ++i) {
        out += Pad(indent + kIndent);
        const Json& c = (*children)[i];
        if (IsEntry(c)) Entry(c, indent + kIndent, out);
        else Inline(c, Kind::Plain, out);
        out += i + 1 < children->size() ? ",\n" : "\n";
    }
    out += Pad(indent) + "]}";
}

// A top-level list: records (objects or lists) one per line, anything else inline.
void List(const Json& list, bool entries, int indent, std::string& out) {
    bool records = !list.empty();
    for (auto& v : list) records = records && (v.is_object() || v.is_array());
    if (!records) return Inline(list, Kind::Plain, out);
    out += "[\n";
    for (size_t i = 0; i < list.size(); ++i) {
        out += Pad(indent + kIndent);
        if (entries && IsEntry(list[i])) Entry(list[i], indent + kIndent, out);
        else Inline(list[i], Kind::Plain, out);
        out += i + 1 < list.size() ? ",\n" : "\n";
    }
    out += Pad(indent) + "]";
}

}  // namespace

std::string NumberText(const Json& number) {
    if (!number.is_number_float()) return number.dump();
    double d = number.get<double>();
    float f = static_cast<float>(d);
    if (!std::isfinite(f) || !std::isfinite(d)) return number.dump();
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    std::string text(buf, ec == std::errc() ? end : buf);
#else
    // A standard library without floating-point to_chars (the browser build's): the shortest
    // %g text that reads back as the same float.
    std::string text;
    for (int digits = 1; digits <= 9 && text.empty(); ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (static_cast<float>(std::strtod(buf, nullptr)) == f) text = buf;
    }
#endif
    // Read back the way the loader reads it: as a double, then narrowed.
    if (text.empty() || static_cast<float>(std::strtod(text.c_str(), nullptr)) != f) return Json(static_cast<double>(f)).dump();
    // Keep it a JSON number of the float kind ("2" would read back as an integer).
    if (text.find_first_of(".eE") == std::string::npos && text.find("inf") == std::string::npos) text += ".0";
    return text;
}

std::string CanonicalText(const Json& doc) {
    std::string out;
    if (IsEntry(doc) && !doc.contains("objects")) {  // a template: one object entry
        Entry(doc, 0, out);
        return out + "\n";
    }
    if (!doc.is_object() || doc.empty()) {
        Inline(doc, Kind::Plain, out);
        return out + "\n";
    }
    out += "{\n";
    size_t i = 0;
    for (auto it = doc.begin(); it != doc.end(); ++it, ++i) {
        out += Pad(kIndent);
        Key(it.key(), out);
        if (it.value().is_array()) List(it.value(), it.key() == "objects", kIndent, out);
        else Inline(it.value(), Kind::Plain, out);
        out += i + 1 < doc.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

}  // namespace glint::data
