// The start window and the tool report one version.

#include <QLabel>

#include <cstdio>

#include "gui/WindowFixture.h"

namespace {

std::string ToolVersionLine()
{
    FILE* pipe = ::popen(TONALYX_CLI_PATH " --version", "r");
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[256];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
    return out;
}

using VersionTest = WindowTest;

TEST_F(VersionTest, StartWindowShowsTheVersionTheToolPrints)
{
    const QString label = Find<QLabel>("Label2")->text();
    ASSERT_TRUE(label.startsWith(QLatin1String("Version ")));
    EXPECT_EQ("tonalyx-cli " + label.toStdString() + "\n", ToolVersionLine());
}

}  // namespace
