#pragma once
// `glint format [--check] FILE...`: writes JSON files of the project (scenes, templates,
// solutions, hints, the project file) in their canonical form, so that a change reads as the
// lines it touched. With --check nothing is written: the files not in that form are listed.
#include <string>
#include <vector>

namespace glint {

// 0 when every file is (or now is) canonical; 1 when --check found files to format or a file
// could not be read or written (each named on stderr with the reason).
int RunFormat(const std::vector<std::string>& files, bool check);

}  // namespace glint
