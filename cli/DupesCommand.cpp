#include <memory>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "sound/Latin1.h"
#include "cli/ShelfOutput.h"
#include "shelf/ShelfDupes.h"
#include "shelf/ShelfFile.h"

namespace {

struct DupesOptions {
    std::vector<std::string> paths;
    bool json = false;
};

// The index keeps file numbers; the paths and kinds are looked up only for
// the tones that are printed.
struct ShelfFiles {
    std::vector<std::string> paths;
    std::vector<SoundFileKind> kinds;
};

void PrintToneFields(OutputBuffer& out, const ShelfFiles& files, const ShelfTone& tone)
{
    AppendPrintablePath(out, files.paths[tone.file]);
    out << '\t' << KindWord(files.kinds[tone.file]) << '\t' << static_cast<std::int64_t>(tone.tone) << '\t';
    AppendPrintableLatin1(out, tone.name);
}

using Member = JsonWriter::Member;

Member FileMember(const ShelfFiles& files, const ShelfTone& tone) { return Member::String("file", files.paths[tone.file]); }

Member KindMember(const ShelfFiles& files, const ShelfTone& tone)
{
    return Member::Number("kind", static_cast<int>(files.kinds[tone.file]));
}

// Tab-separated like find's lines, each led by its section and group number
// so that one awk or grep takes out a section or a group:
//   copy  GROUP  FILE  KIND  TONE  NAME
//   name  GROUP  FILE  KIND  TONE  NAME  DATA
void PrintText(OutputBuffer& out, const ShelfFiles& files, const DupeIndex& index)
{
    std::int64_t number = 0;
    for (const IdenticalGroup& group : index.IdenticalGroups()) {
        ++number;
        for (const ShelfTone& tone : group.copies) {
            out << "copy\t" << number << '\t';
            PrintToneFields(out, files, tone);
            out << '\n';
        }
    }
    number = 0;
    for (const SameNameGroup& group : index.SameNameGroups()) {
        ++number;
        for (std::size_t i = 0; i < group.tones.size(); ++i) {
            out << "name\t" << number << '\t';
            PrintToneFields(out, files, group.tones[i]);
            out << '\t' << static_cast<std::int64_t>(group.variant[i]) << '\n';
        }
    }
}

void PrintJson(OutputBuffer& out, const ShelfFiles& files, const DupeIndex& index)
{
    std::int64_t number = 0;
    for (const IdenticalGroup& group : index.IdenticalGroups()) {
        JsonWriter json(out, false);
        json.BeginObject().Key("section").String("copies").Key("group").Number(++number).Key("tones").BeginArray();
        for (const ShelfTone& tone : group.copies) {
            json.Flat({FileMember(files, tone), KindMember(files, tone), Member::Number("tone", tone.tone),
                       Member::Latin1("name", tone.name)});
        }
        json.EndArray().EndObject();
        out << '\n';
    }
    number = 0;
    for (const SameNameGroup& group : index.SameNameGroups()) {
        JsonWriter json(out, false);
        json.BeginObject().Key("section").String("names").Key("group").Number(++number);
        json.Key("name").Latin1(group.tones.front().name).Key("tones").BeginArray();
        for (std::size_t i = 0; i < group.tones.size(); ++i) {
            const ShelfTone& tone = group.tones[i];
            json.Flat({FileMember(files, tone), KindMember(files, tone), Member::Number("tone", tone.tone),
                       Member::Latin1("name", tone.name), Member::Number("data", group.variant[i])});
        }
        json.EndArray().EndObject();
        out << '\n';
    }
}

int RunDupes(const Session& session, const GlobalOptions& global, const DupesOptions& options)
{
    RefuseUnknownKind(global);
    OutputBuffer out(session.out);
    ShelfRun run(session, global, out);
    ShelfFiles files;
    DupeIndex index;
    run.Walk(options.paths, [&](const std::string& path, SoundFileKind kind, const FileImage& image) {
        index.AddFile(static_cast<std::uint32_t>(files.paths.size()), image, kind);
        files.paths.push_back(path);
        files.kinds.push_back(kind);
    });
    auto image = std::make_unique<FileImage>();
    index.CompareCandidates([&](std::uint32_t file, SoundFileKind& kind) -> const FileImage* {
        kind = files.kinds[file];
        if (const auto message = LoadShelfFile(files.paths[file], kind, *image)) {
            run.Problem(*message);
            return nullptr;
        }
        return image.get();
    });
    options.json ? PrintJson(out, files, index) : PrintText(out, files, index);
    return run.Failed() ? kExitUsage : kExitDone;
}

}  // namespace

Command AddDupesCommand(CLI::App& app, const GlobalOptions& global)
{
    auto options = std::make_shared<DupesOptions>();
    CLI::App* dupes = app.add_subcommand(
        "dupes",
        "Find tones whose 246 tone bytes are identical, in files and in folders walked recursively, then tones "
        "of the same name (case-insensitive) whose data differ. Empty slots are left out. Tab-separated lines: "
        "copy, group, file, kind, tone, name; then name, group, file, kind, tone, name, data (tones of one "
        "data number are identical).");
    dupes->add_option("PATH", options->paths, "Sound files, and folders to search with everything below them")
        ->required()
        ->type_name("PATH");
    dupes->add_flag("--json", options->json,
                    "Print one JSON object per group and line: section (copies or names), group, and its tones");
    return {dupes, [options, &global](const Session& session) { return RunDupes(session, global, *options); }};
}
