#pragma once
// Runs a built program for the end-to-end tests, without a shell in between:
// each argument reaches the program as it stands (UTF-8 here; wide on Windows),
// whatever blanks, quotes or non-ASCII characters it holds.
#include <filesystem>
#include <string>
#include <vector>

namespace datcodec::test {

// Runs `program` with `args`, standard input empty and standard output and
// standard error written to the files `out` and `err`. Returns the exit status,
// or -1 when the program could not be started or did not exit normally.
int runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& out, const std::filesystem::path& err);

}  // namespace datcodec::test
