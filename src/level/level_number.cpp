/*
 * Reads level numbers from object names and tells whether a level is still locked. Parsing returns
 * nothing for a bad name, which LevelNumberOf turns into an exception; the lock test depends only
 * on the stored highest level.
 */
#include "level/level_number.h"

#include <charconv>
#include <limits>
#include <string>

#include "level/progress_keys.h"
#include "platform/scene/game_object.h"
#include "platform/services/preferences.h"

namespace glint {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::optional<int> ParseLevelNumber(std::string_view name) {
    while (!name.empty() && IsSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
    bool negative = false;
    if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
        negative = name.front() == '-';
        name.remove_prefix(1);
    }
    // from_chars takes no '+' and would accept a second sign after ours.
    if (name.empty() || name.front() < '0' || name.front() > '9') return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The digits must reach the end of the name: "12a" stops at the letter and gives nothing,
    // while " +7 " gives 7.
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    if (negative) value = -value;
    // Tested after the sign is applied, so -2147483648 passes although its digits alone exceed the
    // int maximum.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

int LevelNumberOf(const GameObject* go, const char* who) {
    if (auto level = ParseLevelNumber(go->name())) return *level;
    throw RuntimeError(std::string(who) + ": the object name '" + go->name() + "' is not a level number");
}

bool IsLevelLocked(int level) {
    // Held as long long so that adding 1 to the largest int cannot overflow. With 4 stored, level
    // 5 is open and 6 is locked; with nothing stored, level 1 is open.
    const long long highest = Preferences::GetInt(ProgressKeys::kHighestLevelCompleted, 0);
    return highest + 1 < level;
}

}  // namespace glint
