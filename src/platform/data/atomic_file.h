#pragma once
// Replacing a file the player or author cares about (a scene the editor saves, a solution the
// solver writes) so that nothing can leave it half-written or turn it against the project: the
// bytes go to a temporary file beside the target, created exclusively and never through a
// symlink, flushed to the disk, renamed over the target, and the folder flushed so the rename
// survives a power cut. Any failure leaves the old file exactly as it was.
#include <string>
#include <string_view>

namespace glint::data {

// The temporary name used beside `target` while it is replaced.
std::string SavingName(const std::string& target);

// Replaces `target` with `bytes`; false with `error` ("cannot ...: <reason>") when it could not.
// A leftover temporary file or link from an earlier crashed save is removed (a link is removed,
// never followed) before the exclusive create; a target that is a symlink is replaced by a
// regular file, not written through.
bool ReplaceFile(const std::string& target, std::string_view bytes, std::string& error);

}  // namespace glint::data
