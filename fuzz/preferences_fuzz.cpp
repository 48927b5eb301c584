// The preferences store opening whatever bytes are in its file: it must end up with a store
// that keeps a write across a reopen, moving a damaged file aside rather than giving up.
#include <cstdlib>
#include <cstdio>

#include "fuzz_support.h"
#include "platform/services/preferences.h"

using namespace glint;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = fuzz::ScratchDir() / "prefs";
    std::error_code ec;
    fs::remove_all(dir, ec);
    const fs::path file = dir / "prefs.sqlite";
    fuzz::WriteFile(file, data, size);
    {
        SqlitePreferencesStore store(file.string());
        (void)store.All();
        store.SetInt("HIGHEST_LEVEL_COMPLETED", 7);
        if (store.GetInt("HIGHEST_LEVEL_COMPLETED", 0) != 7) std::abort();
        if (!store.persistent()) {
            std::fprintf(stderr, "store fell back to memory for a regular file in a writable folder\n");
            std::abort();
        }
    }
    SqlitePreferencesStore again(file.string());
    if (!again.persistent() || again.GetInt("HIGHEST_LEVEL_COMPLETED", 0) != 7) {
        std::fprintf(stderr, "a committed write did not survive a reopen\n");
        std::abort();
    }
    return 0;
}
