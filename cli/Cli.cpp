#include "cli/Cli.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "cli/ToneSheet.h"
#include "cli/Version.h"
#include "sound/FileImage.h"
#include "sound/SoundFileKind.h"
#include "sound/ToneRecord.h"
#include "viewer/SemanticVocabulary.h"
#include "viewer/ToneView.h"

namespace {

constexpr const char* kProgramName = "tonalyx-cli";

enum ExitCode : int {
    kExitDone = 0,
    kExitErrorsFound = 1,  // kept free for the commands that check files
    kExitUsage = 2,        // also a file that cannot be read: either way the run did nothing
};

// Stops the run with one line on stderr and exit code 2. `hint` adds the
// pointer to --help, which helps with a mistyped command line but not with
// a missing file.
struct StopRun : std::runtime_error {
    StopRun(const std::string& message, bool hint) : std::runtime_error(message), withHelpHint(hint) {}
    bool withHelpHint;
};

[[noreturn]] void StopForUsage(const std::string& message) { throw StopRun(message, true); }
[[noreturn]] void StopForFile(const std::string& message) { throw StopRun(message, false); }

struct Session {
    std::ostream& out;
    std::ostream& err;
    bool color;
};

// Options every command shares, given before or after the command's name.
struct GlobalOptions {
    std::optional<std::string> kindWord;
};

struct Command {
    CLI::App* app;
    std::function<int(const Session&)> run;
};

// Colour only for a person at a terminal, and never when NO_COLOR asks for
// none (https://no-color.org: any non-empty value).
bool ShouldColor(const std::ostream& out)
{
    if (&out != &std::cout || ::isatty(STDOUT_FILENO) == 0) return false;
    const char* noColor = std::getenv("NO_COLOR");
    return noColor == nullptr || *noColor == '\0';
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

SoundFileKind ResolveKind(const GlobalOptions& global, const std::string& file)
{
    if (global.kindWord) {
        if (const auto kind = KindFromExtensionWord(*global.kindWord)) return *kind;
        StopForUsage("unknown kind " + Quoted(*global.kindWord) + " for --kind: use lib, snd, d10 or syx");
    }
    if (const auto kind = KindFromExtension(file)) return *kind;
    StopForUsage("cannot tell the kind of " + Quoted(file) +
                 " from its name: it needs the extension .lib, .snd, .d10 or .syx, or --kind");
}

// Digits only: a sign, blanks or a fraction are refused rather than guessed at.
std::int64_t ParseWholeNumber(const std::string& text, std::string_view what, std::int64_t low, std::int64_t high,
                              std::string_view rangeReason)
{
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly) StopForUsage(std::string(what) + " " + Quoted(text) + " is not a whole number");

    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        StopForUsage(std::string(what) + " " + text + " is out of range: " + std::string(rangeReason) + " " +
                     std::to_string(low) + " to " + std::to_string(high));
    }
    return value;
}

// One image for the whole run, whatever the command, as in the viewer: it is
// large, and every display reads the file into it anew.
FileImage& LoadImage(const std::string& path)
{
    static FileImage image;
    if (const auto message = LoadFileImage(path, image)) StopForFile(*message);
    return image;
}

SemanticVocabulary LoadVocabulary(const std::optional<std::string>& semPath)
{
    SemanticVocabulary vocabulary;
    if (!semPath) {
        AddBuiltInVocabulary(vocabulary);
    } else if (const auto message = ImportSemanticFile(*semPath, vocabulary)) {
        StopForFile(*message);
    }
    return vocabulary;
}

// ---- tone ----

struct ToneOptions {
    std::string file;
    std::string tone;
    std::string partial = "1";
    std::optional<std::string> sem;
    bool json = false;
};

int RunTone(const Session& session, const GlobalOptions& global, const ToneOptions& options)
{
    const SoundFileKind kind = ResolveKind(global, options.file);
    const SoundFileKindData& data = KindData(kind);
    const std::int64_t tone = ParseWholeNumber(options.tone, "tone number", 1, data.toneCount,
                                               "a " + std::string(data.name) + " holds tones");
    const auto partial =
        static_cast<int>(ParseWholeNumber(options.partial, "partial", 1, kPartialCount, "a tone has partials"));
    const SemanticVocabulary vocabulary = LoadVocabulary(options.sem);

    const FileImage& image = LoadImage(options.file);

    const ToneInputs inputs{kind, data.dataOffset, tone, partial - 1};
    const ToneView view = BuildToneView(image, inputs, vocabulary);
    session.out << (options.json ? FormatToneJson(view, inputs)
                                 : FormatToneSheet(view, inputs, options.file, session.color));
    return kExitDone;
}

Command AddToneCommand(CLI::App& app, const GlobalOptions& global)
{
    auto options = std::make_shared<ToneOptions>();
    CLI::App* tone = app.add_subcommand("tone", "Show one tone's parameters as the viewer's tone panel shows them.");
    tone->add_option("FILE", options->file, "Sound file to read")->required()->type_name("PATH");
    tone->add_option("N", options->tone, "Tone number, from 1 (up to 1000 in a library, 64 in a bank)")
        ->required()
        ->type_name("NUMBER");
    tone->add_option("--partial", options->partial, "Partial to show, 1 to 4 (default 1)")->type_name("P");
    tone->add_option("--sem", options->sem,
                     "Semantic words from this *.SEM file (255 records of 18 bytes) instead of the built-in ones")
        ->type_name("SEMFILE");
    tone->add_flag("--json", options->json, "Print one JSON object (UTF-8) instead of the readable sheet");
    return {tone, [options, &global](const Session& session) { return RunTone(session, global, *options); }};
}

// ---- help ----

std::string HelpFooter()
{
    std::string text = "Kinds (from the file's extension, case-insensitive, or from --kind):\n";
    for (int number = 1; number <= 4; ++number) {
        const SoundFileKindData& data = KindData(static_cast<SoundFileKind>(number));
        std::string name(data.name);
        name.resize(std::max<std::size_t>(name.size(), 24), ' ');
        text += "  " + std::string(data.extension) + "  " + name + "*." + std::string(data.extension) +
                "  tones 1-" + std::to_string(data.toneCount) + "\n";
    }
    text += "\nExit codes:\n"
            "  0  done\n"
            "  2  usage error, or a file that cannot be read (one line on stderr)\n"
            "\nExamples:\n"
            "  tonalyx-cli tone Strings.lib 12\n"
            "  tonalyx-cli tone BANK.SYX 3 --partial 2 --json\n"
            "  tonalyx-cli --kind snd tone bank.bin 64 --sem MyWords.sem\n";
    return text;
}

// One line, whatever CLI11 or a command had to say.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void ReportStop(std::ostream& err, const std::string& message, bool withHelpHint)
{
    err << kProgramName << ": " << OneLine(message);
    if (withHelpHint) err << " (see " << kProgramName << " --help)";
    err << '\n';
}

int ParseAndRun(CLI::App& app, const std::vector<Command>& commands, const Session& session,
                const std::vector<std::string>& args)
{
    try {
        // CLI11 takes the arguments last first.
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
        for (const Command& command : commands) {
            if (command.app->parsed()) return command.run(session);
        }
        std::string names;
        for (const Command& command : commands) names += (names.empty() ? "" : ", ") + command.app->get_name();
        ReportStop(session.err, "a command is required: " + names, true);
        return kExitUsage;
    } catch (const CLI::Success& done) {
        // --help and --version: printed to `out`, exit 0.
        app.exit(done, session.out, session.err);
        return kExitDone;
    } catch (const CLI::ParseError& error) {
        ReportStop(session.err, error.what(), true);
        return kExitUsage;
    } catch (const StopRun& stop) {
        ReportStop(session.err, stop.what(), stop.withHelpHint);
        return kExitUsage;
    } catch (const std::exception& unexpected) {
        ReportStop(session.err, unexpected.what(), false);
        return kExitUsage;
    }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CLI::App app{"Shows the tones of Roland D-20 sound files, read-only, as the Tonalyx viewer does.",
                 kProgramName};
    app.set_version_flag("--version", std::string(kProgramName) + " " + kTonalyxVersion,
                         "Print the version and exit");
    app.fallthrough();  // so --kind may also follow the command
    // Set before the commands are added, which inherit it: their help needs the kinds' limits too.
    app.footer(HelpFooter());

    GlobalOptions global;
    app.add_option("--kind", global.kindWord, "File kind, overriding the extension: lib, snd, d10 or syx")
        ->type_name("KIND");

    const std::vector<Command> commands{AddToneCommand(app, global)};

    const Session session{out, err, ShouldColor(out)};
    const int code = ParseAndRun(app, commands, session, args);
    // A full disk or a closed pipe must not pass for a finished run.
    if (!out.flush()) {
        ReportStop(err, "cannot write the output", false);
        return kExitUsage;
    }
    return code;
}
