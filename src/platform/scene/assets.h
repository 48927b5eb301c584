#pragma once
// Assets by name: sprites, clips, materials, fonts, templates. Each asset kind registers a
// loader; a name is loaded once and shared. Procedural assets are added under their name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace glint {

class Assets {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& name, std::string& error)>;

    // Folder of the project's assets (assets/ by default); loaders resolve names under it.
    static void SetRoot(std::string root);
    static const std::string& Root();

    template <class A>
    static void RegisterLoader(std::string kind, std::function<std::shared_ptr<A>(const std::string&, std::string&)> f) {
        RegisterLoaderErased(typeid(A), std::move(kind),
                             [f](const std::string& n, std::string& e) -> std::shared_ptr<void> { return f(n, e); });
    }
    template <class A>
    static void Add(const std::string& name, std::shared_ptr<A> asset) {
        AddErased(typeid(A), name, std::move(asset));
    }
    // nullptr with `error` set ("no sound named 'x'") when it cannot be had.
    template <class A>
    static std::shared_ptr<A> Get(const std::string& name, std::string& error) {
        return std::static_pointer_cast<A>(GetErased(typeid(A), name, error));
    }
    template <class A>
    static std::shared_ptr<A> Get(const std::string& name) {
        std::string e;
        return Get<A>(name, e);
    }

    static std::shared_ptr<void> GetErased(std::type_index t, const std::string& name, std::string& error);
    static void AddErased(std::type_index t, const std::string& name, std::shared_ptr<void> asset);
    static bool CheckSize(const std::string& path, std::string& error);
    static void RegisterLoaderErased(std::type_index t, std::string kind, Loader loader);
    static void ClearCache();  // loaders stay
    // The name an asset was loaded or added under ("" for none); a linear search, for
    // descriptions of loaded scenes, not for play.
    static std::string NameOf(std::type_index t, const void* asset);
    // Loaders read only regular files of bounded size: a FIFO would block, a device never end.
    // `underRoot`: the file must also resolve inside Root() (a symlink must not lead out).
    static bool CheckFile(const std::string& path, std::string& error, bool underRoot = false);
};

}  // namespace glint
