/*
 * Compares each file's bytes with the canonical text of its parsed JSON and rewrites or lists
 * those that differ; a file that fails is only counted, so the rest are still handled.
 */
#include "app/format.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/data/atomic_file.h"
#include "platform/data/canonical_json.h"
#include "platform/data/level_data.h"

namespace glint {

int RunFormat(const std::vector<std::string>& files, bool check) {
    int unformatted = 0, failed = 0;
    for (const std::string& file : files) {
        // Keeps the keys in the file's own order, which plain json would lose by sorting them
        // before CanonicalText sees the document.
        nlohmann::ordered_json doc;
        std::vector<LoadError> errors;
        if (!ReadJsonFile(file, doc, errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
            ++failed;
            continue;
        }
        // Binary mode, so the comparison also sees line ends that text mode would translate.
        std::ifstream in(file, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        std::string canonical = data::CanonicalText(doc);
        if (text == canonical) continue;
        if (check) {
            std::printf("%s: not in the canonical form (glint format %s)\n", file.c_str(), file.c_str());
            ++unformatted;
            continue;
        }
        std::string why;
        if (!data::ReplaceFile(file, canonical, why)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
            ++failed;
            continue;
        }
        std::printf("%s: formatted\n", file.c_str());
    }
    return unformatted || failed ? 1 : 0;
}

}  // namespace glint
