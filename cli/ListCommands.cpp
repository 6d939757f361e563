#include "cli/CliCommand.h"

Command AddSoundsCommand(CLI::App& app, const GlobalOptions&)
{
    CLI::App* command = app.add_subcommand("sounds", "List every sound of a file.");
    return {command, [](const Session&) { return static_cast<int>(kExitUsage); }};
}

Command AddPatchesCommand(CLI::App& app, const GlobalOptions&)
{
    CLI::App* command = app.add_subcommand("patches", "List the 128 patches of a bank.");
    return {command, [](const Session&) { return static_cast<int>(kExitUsage); }};
}
