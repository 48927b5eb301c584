#pragma once
// The glint program's command line: subcommands, their options, and exit codes
// (0 done, 1 the work found problems or failed, 2 the command line or its inputs are unusable).
namespace glint {

int RunCommandLine(int argc, const char* const* argv);

}  // namespace glint
