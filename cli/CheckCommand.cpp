#include "cli/CliCommand.h"

Command AddCheckCommand(CLI::App& app, const GlobalOptions&)
{
    CLI::App* command = app.add_subcommand("check", "Check every tone of libraries and banks.");
    return {command, [](const Session&) { return static_cast<int>(kExitUsage); }};
}
