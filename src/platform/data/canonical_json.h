#pragma once
// The one written form of the project's JSON files (scenes, templates, solutions, hints and the
// project file), so a reviewer reads a change as the lines it touched: every object of a scene
// or template on a line of its own (its children on the lines after it, indented), every element
// of a top-level list of records on its own line, object keys in the level format's order, and
// each number as the shortest text that reads back as the same single-precision value the game
// uses. Writing a file twice gives the same bytes; reading it back gives the same values.
#include <string>

#include <nlohmann/json.hpp>

namespace glint::data {

// The canonical text of `doc` (ending with a newline).
std::string CanonicalText(const nlohmann::ordered_json& doc);

// The shortest text of a number that reads back, through a double, as the same float; integers
// as they are. A number beyond the float range keeps its full double text.
std::string NumberText(const nlohmann::ordered_json& number);

}  // namespace glint::data
