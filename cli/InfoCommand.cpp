#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CliCommand.h"
#include "io/Latin1.h"
#include "sound/SysexBank.h"

namespace {

struct InfoOptions {
    std::vector<std::string> files;
    bool json = false;
};

nlohmann::ordered_json IntegrityJson(const std::string& path, const SysexIntegrity& integrity)
{
    nlohmann::ordered_json json;
    json["file"] = PrintablePath(path);
    json["readBy"] = integrity.readBy == SysexReadBy::Address ? "address" : "layout";
    json["messages"] = integrity.messages;
    json["skipped"] = integrity.skippedMessages;
    json["skippedBytes"] = integrity.skippedBytes;
    json["tones"] = integrity.tones;
    json["patches"] = integrity.patches;
    json["otherAreas"] = nlohmann::ordered_json::array();
    for (const SysexArea& area : integrity.otherAreas)
        json["otherAreas"].push_back({{"address", FormatAddress(area.address)}, {"bytes", area.length}});
    json["badChecksums"] = nlohmann::ordered_json::array();
    for (const SysexChecksumFault& fault : integrity.badChecksums) {
        json["badChecksums"].push_back({{"message", fault.message},
                                        {"offset", fault.offset},
                                        {"address", FormatAddress(fault.address)},
                                        {"found", fault.found},
                                        {"expected", fault.expected}});
    }
    json["cutShort"] = nlohmann::ordered_json::array();
    for (const SysexCutShort& cut : integrity.cutShort) {
        json["cutShort"].push_back(
            {{"message", cut.message}, {"offset", cut.offset}, {"address", FormatAddress(cut.address)}});
    }
    return json;
}

class InfoRun {
public:
    InfoRun(const Session& session, const GlobalOptions& global, bool json)
        : session_(session), global_(global), json_(json)
    {
    }

    void File(const std::string& path)
    {
        // Any name that is not another kind's is read as a SysEx bank, so a
        // .mid needs no --kind.
        const auto kind = global_.kindWord ? ResolveKind(global_, path) : KindFromExtension(path);
        if (kind && *kind != SoundFileKind::SysExBank) {
            Problem(path + ": not a SysEx bank: info reads SysEx dumps (.syx) and MIDI files (.mid)");
            return;
        }
        std::string message;
        std::optional<SysexBankRead> sysex;
        if (TryLoadImage(path, SoundFileKind::SysExBank, message, &sysex) == nullptr) {
            Problem(message);
            return;
        }
        const SysexBankRead& read = *sysex;
        if (json_) {
            // A name that is not UTF-8 must not stop the run: its bad bytes print as U+FFFD.
            session_.out << IntegrityJson(path, read.integrity).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                         << '\n';
            return;
        }
        session_.out << PrintablePath(path) << '\n';
        for (const std::string& line : IntegrityReportLines(read.integrity)) session_.out << "  " << line << '\n';
    }

    int Code() const { return code_; }

private:
    void Problem(const std::string& message)
    {
        ReportProblemAfterOutput(session_, message);
        code_ = kExitUsage;
    }

    const Session& session_;
    const GlobalOptions& global_;
    bool json_;
    int code_ = kExitDone;
};

int RunInfo(const Session& session, const GlobalOptions& global, const InfoOptions& options)
{
    InfoRun run(session, global, options.json);
    for (const std::string& file : options.files) run.File(file);
    return run.Code();
}

}  // namespace

Command AddInfoCommand(CLI::App& app, const GlobalOptions& global)
{
    auto options = std::make_shared<InfoOptions>();
    CLI::App* info = app.add_subcommand(
        "info",
        "Report how each SysEx dump (.syx) or MIDI file (.mid) is read: as it stands or by address, its data-set "
        "messages, what was skipped, the memory it holds, and every bad checksum and message cut short.");
    info->add_option("FILE", options->files, "SysEx dumps and MIDI files to report on")
        ->required()
        ->type_name("PATH...");
    info->add_flag("--json", options->json, "Print one JSON object per file, one per line, instead of the report");
    return {info, [options, &global](const Session& session) { return RunInfo(session, global, *options); }};
}
