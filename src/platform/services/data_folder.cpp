/*
 * Picks the folder for written files: the caller's, created with any missing parents, or else the
 * one SDL provides.
 */
#include "platform/services/data_folder.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/scene/log.h"

namespace glint {

std::string UserDataFolder(const std::string& dataDir) {
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        // The return value is also false for a folder that already exists, so only ec tells a
        // failure.
        if (ec) {
            Log::Error("Could not create the data folder: " + ec.message(), dataDir);
            return {};
        }
        std::string dir = dataDir;
        // "saves" becomes "saves/", so callers can append a file name directly.
        if (dir.back() != '/') dir += '/';
        return dir;
    }
    char* pref = SDL_GetPrefPath("glint", "Glint");
    if (!pref) {
        Log::Error(std::string("No user data folder: ") + SDL_GetError(), "data folder");
        return {};
    }
    std::string dir = pref;  // SDL ends it with a separator
    SDL_free(pref);
    return dir;
}

}  // namespace glint
