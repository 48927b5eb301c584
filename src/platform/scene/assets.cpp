/*
 * Keeps shared assets in type-erased tables keyed by type and name, so two kinds can use the same
 * name. A lookup tries added assets, then the cache, then the loader registered for the type,
 * whose result is cached. File checks that loaders can call before reading live here too.
 */
#include "platform/scene/assets.h"

#include <filesystem>
#include <unordered_map>

#include "platform/scene/limits.h"

namespace glint {
namespace {
struct KindEntry {
    std::string kind;
    Assets::Loader loader;
};
struct AssetTables {
    std::string root = "assets";
    std::unordered_map<std::type_index, KindEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // Kept apart from the cache because no loader can bring these back: clearing the cache or
    // changing the root leaves them in place.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> added;
};
// Built on first call, so registration during static initialisation finds the tables ready.
AssetTables& tables() {
    static AssetTables t;
    return t;
}
}  // namespace

void Assets::SetRoot(std::string root) {
    tables().root = std::move(root);
    // Cached assets were loaded under the old root, and their names may now mean other files.
    tables().cache.clear();
}
const std::string& Assets::Root() { return tables().root; }

std::shared_ptr<void> Assets::GetErased(std::type_index t, const std::string& name, std::string& error) {
    auto& tb = tables();
    auto key = std::make_pair(t, name);
    if (auto it = tb.added.find(key); it != tb.added.end()) return it->second;
    if (auto it = tb.cache.find(key); it != tb.cache.end()) return it->second;
    auto l = tb.loaders.find(t);
    if (l == tb.loaders.end()) {
        error = std::string("no loader for assets of this kind (asked for '") + name + "')";
        return nullptr;
    }
    std::string e;
    auto asset = l->second.loader(name, e);
    // A failure is not cached, so the next request runs the loader again. The loader's own message
    // wins over the general one.
    if (!asset) {
        error = e.empty() ? "no " + l->second.kind + " named '" + name + "'" : e;
        return nullptr;
    }
    tb.cache[key] = asset;
    return asset;
}

void Assets::AddErased(std::type_index t, const std::string& name, std::shared_ptr<void> asset) {
    tables().added[{t, name}] = std::move(asset);
}

void Assets::RegisterLoaderErased(std::type_index t, std::string kind, Loader loader) {
    tables().loaders[t] = {std::move(kind), std::move(loader)};
}

void Assets::ClearCache() { tables().cache.clear(); }

std::string Assets::NameOf(std::type_index t, const void* asset) {
    for (auto* table : {&tables().added, &tables().cache})
        for (auto& [key, p] : *table)
            if (key.first == t && p.get() == asset) return key.second;
    return "";
}

bool Assets::CheckFile(const std::string& path, std::string& error, bool underRoot) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec) return error = path + ": " + ec.message(), false;
    if (!std::filesystem::is_regular_file(status)) return error = path + " is not a regular file", false;
    // A symlink under the asset folders must not lead out of them.
    if (!underRoot) return CheckSize(path, error);
    // Both paths are resolved through symlinks, then compared by component: with root /a/assets, a
    // file resolving to /a/assets2/x.png becomes ../assets2/x.png and is refused, which a plain
    // prefix test would let through.
    auto root = std::filesystem::weakly_canonical(tables().root, ec);
    auto real = ec ? std::filesystem::path() : std::filesystem::weakly_canonical(path, ec);
    auto inside = real.lexically_relative(root);
    if (ec || inside.empty() || *inside.begin() == "..") return error = path + " leads outside the asset folder", false;
    return CheckSize(path, error);
}

bool Assets::CheckSize(const std::string& path, std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // A file of exactly the limit passes.
    if (ec || size > limits::kMaxAssetBytes)
        return error = path + (ec ? ": " + ec.message() : " is larger than " + std::to_string(limits::kMaxAssetBytes) + " bytes"), false;
    return true;
}

}  // namespace glint
