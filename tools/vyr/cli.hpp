#pragma once
// Entry point of the `vyr` tool, callable in-process.
#include <ostream>
#include <string>
#include <vector>

namespace velmoran::vyr::cli {

// Exit statuses of the tool.
inline constexpr int exit_ok = 0;
inline constexpr int exit_failure = 1;
inline constexpr int exit_usage = 2;

// Runs the tool with `args` (without the program name). Documents go to
// `out`; failures and usage go to `err`. Returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmoran::vyr::cli
