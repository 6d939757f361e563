#pragma once

#include <ostream>
#include <string>
#include <vector>

// The whole command line tool; main() only hands over its streams.
// `args` leaves out the program name. Returns the exit code: 0 done,
// 1 errors found (for commands that check), 2 a usage error or a file
// that cannot be read.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
