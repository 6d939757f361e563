// The built program itself, through a pipe: its exit codes and what a script reads.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "support/SoundBytes.h"

namespace {

struct ProgramRun {
    int code;
    std::string out;
};

ProgramRun RunProgram(const std::string& arguments)
{
    const std::string command = std::string(TONALYX_CLI_PATH) + " " + arguments;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, {}};
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST(EndToEndTest, ProgramPrintsToneAndExitsZero)
{
    TempDir dir;
    const std::string path =
        dir.Write("bank.syx", SoundFile(SoundFileKind::SysExBank).Tone(2, ToneBytes().Name("Pipe Organ").Partial(0, 0, 99)).Bytes());

    const ProgramRun json = RunProgram("tone '" + path + "' 2 --json");
    EXPECT_EQ(json.code, 0);
    const auto parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed["address"], 6186 + 266);
    EXPECT_EQ(parsed["fields"]["TName"]["text"], "Pipe Organ");

    // Through a pipe the mark stays and the colour goes.
    const ProgramRun sheet = RunProgram("tone '" + path + "' 2");
    EXPECT_EQ(sheet.code, 0);
    EXPECT_NE(sheet.out.find("\"Pipe Organ\""), std::string::npos) << sheet.out;
    EXPECT_NE(sheet.out.find("ERR  << out of range (valid C1 to C9)"), std::string::npos) << sheet.out;
    EXPECT_EQ(sheet.out.find('\x1b'), std::string::npos);
}

TEST(EndToEndTest, ProgramExitCodesForInfoAndErrors)
{
    EXPECT_EQ(RunProgram("--version").out, "tonalyx-cli Version 3.3\n");
    EXPECT_EQ(RunProgram("--help").code, 0);

    const ProgramRun usage = RunProgram("tone x.wav 1 2>&1");
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.out.find("x.wav"), std::string::npos) << usage.out;

    TempDir dir;
    const ProgramRun missing = RunProgram("tone '" + (dir.Path() / "none.lib").string() + "' 1 2>&1");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("Cannot open file"), std::string::npos) << missing.out;
}
