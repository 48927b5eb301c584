/*
 * Keeps overlong texts from being laid out in full. drawnLength finds where to cut and leaves the
 * string itself alone, while CheckLoadedValues reports the same two limits as a problem in loaded
 * data.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/scene/limits.h"
#include "platform/scene/refusal.h"

namespace glint {

size_t Text::drawnLength() const {
    size_t cut = std::min(text.size(), limits::kMaxTextLength);
    size_t lines = 1;
    // The cut falls on the newline that would open one line too many: with a limit of 3,
    // "a\nb\nc\nd" is cut at 5, leaving "a\nb\nc".
    for (size_t i = 0; i < cut; ++i)
        if (text[i] == '\n' && ++lines > limits::kMaxTextLines) {
            cut = i;
            break;
        }
    // Past this return cut is below the size, so text[cut] below is a real byte.
    if (cut == text.size()) return cut;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    TellRefused(toldLength_,
                "text of " + std::to_string(text.size()) + " bytes cut to " + std::to_string(cut) + " (at most " +
                    std::to_string(limits::kMaxTextLength) + " bytes and " + std::to_string(limits::kMaxTextLines) +
                    " lines are laid out)",
                DescribeComponent(this));
    return cut;
}

void Text::CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const {
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (text.size() > limits::kMaxTextLength || lines > limits::kMaxTextLines)
        problems.emplace_back("text", "is " + std::to_string(text.size()) + " bytes in " + std::to_string(lines) +
                                          " lines; at most " + std::to_string(limits::kMaxTextLength) + " bytes and " +
                                          std::to_string(limits::kMaxTextLines) + " lines");
}

}  // namespace glint
