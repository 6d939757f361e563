#include <memory>
#include <string>

#include "cli/CliCommand.h"
#include "cli/Latin1.h"
#include "cli/ShelfOutput.h"
#include "lists/PatchList.h"
#include "shelf/ShelfDiff.h"
#include "shelf/ShelfFile.h"

namespace {

struct DiffOptions {
    std::string a;
    std::string b;
    bool json = false;
};

struct LoadedFile {
    std::string path;
    SoundFileKind kind;
    std::unique_ptr<FileImage> image;
};

LoadedFile Load(const GlobalOptions& global, const std::string& path)
{
    LoadedFile file{path, ResolveKind(global, path), std::make_unique<FileImage>()};
    if (const auto message = LoadShelfFile(path, file.kind, *file.image)) StopForFile(*message);
    return file;
}

std::string Name(std::string_view latin1) { return "\"" + Latin1ToPrintableUtf8(latin1) + "\""; }

std::string Item(const OneSided& item)
{
    return (item.patch ? "patch " + PatchNumber(item.number) : "tone " + std::to_string(item.number)) + "  " +
           Name(item.name);
}

// Read as a person reads diff(1): the two files, then one block per tone,
// its parameters indented beneath it.
void PrintText(OutputBuffer& out, const LoadedFile& a, const LoadedFile& b, const ShelfDiff& diff)
{
    out << "--- " << PrintablePath(a.path) << " (" << KindData(a.kind).name << ")\n";
    out << "+++ " << PrintablePath(b.path) << " (" << KindData(b.kind).name << ")\n";
    for (const ToneChange& tone : diff.tones) {
        out << "tone " << static_cast<std::int64_t>(tone.tone) << "  " << Name(tone.nameA);
        if (tone.nameA != tone.nameB) out << " -> " << Name(tone.nameB);
        out << '\n';
        for (const ParamChange& change : tone.changes) {
            out << (change.partial == 0 ? std::string("  common     ")
                                        : "  partial " + std::to_string(change.partial) + "  ");
            out << Latin1ToPrintableUtf8(ChangeLine(change)) << '\n';
        }
    }
    for (const PatchChange& patch : diff.patches)
        out << "patch " << PatchNumber(patch.patch) << "  " << Name(patch.nameA) << " -> " << Name(patch.nameB) << '\n';
    for (const OneSided& item : diff.onlyA) out << "only in A  " << Item(item) << '\n';
    for (const OneSided& item : diff.onlyB) out << "only in B  " << Item(item) << '\n';
}

void WriteSide(JsonWriter& json, const LoadedFile& file)
{
    json.BeginObject().Key("file").String(file.path).Key("kind").Number(static_cast<int>(file.kind)).EndObject();
}

void WriteOneSided(JsonWriter& json, const std::vector<OneSided>& items)
{
    json.BeginArray();
    for (const OneSided& item : items) {
        json.BeginObject();
        if (item.patch) {
            json.Key("patch").String(PatchNumber(item.number));
        } else {
            json.Key("tone").Number(item.number);
        }
        json.Key("name").Latin1(item.name).EndObject();
    }
    json.EndArray();
}

void PrintJson(OutputBuffer& out, const LoadedFile& a, const LoadedFile& b, const ShelfDiff& diff)
{
    JsonWriter json(out, false);
    json.BeginObject().Key("a");
    WriteSide(json, a);
    json.Key("b");
    WriteSide(json, b);
    json.Key("same").Bool(diff.Same()).Key("tones").BeginArray();
    for (const ToneChange& tone : diff.tones) {
        json.BeginObject().Key("tone").Number(tone.tone);
        json.Key("names").BeginArray().Latin1(tone.nameA).Latin1(tone.nameB).EndArray();
        json.Key("changes").BeginArray();
        for (const ParamChange& change : tone.changes) {
            json.BeginObject().Key("partial").Number(change.partial).Key("place").Number(change.place);
            json.Key("caption").Latin1(change.caption).Key("from").Latin1(change.from).Key("to").Latin1(change.to);
            json.Key("fromByte").Number(change.fromByte).Key("toByte").Number(change.toByte).EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray().Key("patches").BeginArray();
    for (const PatchChange& patch : diff.patches) {
        json.BeginObject().Key("patch").String(PatchNumber(patch.patch));
        json.Key("names").BeginArray().Latin1(patch.nameA).Latin1(patch.nameB).EndArray().EndObject();
    }
    json.EndArray().Key("onlyA");
    WriteOneSided(json, diff.onlyA);
    json.Key("onlyB");
    WriteOneSided(json, diff.onlyB);
    json.EndObject();
    out << '\n';
}

int RunDiff(const Session& session, const GlobalOptions& global, const DiffOptions& options)
{
    const LoadedFile a = Load(global, options.a);
    const LoadedFile b = Load(global, options.b);
    const ShelfDiff diff = DiffFiles(*a.image, a.kind, *b.image, b.kind);

    OutputBuffer out(session.out);
    if (options.json) {
        PrintJson(out, a, b, diff);
    } else if (!diff.Same()) {
        PrintText(out, a, b, diff);
    }
    return diff.Same() ? kExitDone : kExitErrorsFound;
}

}  // namespace

Command AddDiffCommand(CLI::App& app, const GlobalOptions& global)
{
    auto options = std::make_shared<DiffOptions>();
    CLI::App* diff = app.add_subcommand(
        "diff",
        "Compare two sound files of any kinds tone by tone: each tone that differs with its names and every "
        "differing parameter as the tone panel shows it, then the patches whose names differ and what only one "
        "file holds. Nothing is printed when they are the same.");
    diff->add_option("A", options->a, "The first file")->required()->type_name("PATH");
    diff->add_option("B", options->b, "The second file")->required()->type_name("PATH");
    diff->add_flag("--json", options->json, "Print one JSON document on one line instead, also when the files are the same");
    return {diff, [options, &global](const Session& session) { return RunDiff(session, global, *options); }};
}
