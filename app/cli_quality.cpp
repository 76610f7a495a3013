#include "app/cli_quality.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "app/cli_info.h"
#include "core/srtreader.h"
#include "messages/qualitytext.h"
#include "timing/quality.h"
#include "timing/qualityrules.h"

namespace vorka::cli {

const char *const kQualityUsage =
    "  lint FILE [--preset NAME | --rules RULES] [--json]\n"
    "                        List every subtitle that breaks a timing or reading rule: overlap,\n"
    "                        gap, minimum and maximum duration, reading speed, characters per\n"
    "                        line, lines. The limits are a preset's (default, streaming,\n"
    "                        broadcast, lenient) or a rules file's (\"key = value\" lines).\n"
    "                        Exit status 0 when nothing is found, 3 when something is.\n";

namespace {

// A rules file is a few lines; anything much larger is not one.
constexpr std::streamsize kRulesFileLimit = 64 * 1024;

// The rules the options ask for; nothing (after saying why) when they cannot be had.
std::optional<TimingRules> chosenRules(const Arguments &arguments, std::ostream &err, int &status)
{
    if (arguments.has("--preset") && arguments.has("--rules")) {
        status = usageError(err, "give --preset or --rules, not both");
        return std::nullopt;
    }
    if (const auto preset = arguments.options.find("--preset"); preset != arguments.options.end()) {
        if (auto rules = qualityPreset(preset->second))
            return rules;
        std::string names;
        for (const QualityPreset &known : qualityPresets())
            names += std::string(names.empty() ? "" : ", ") + known.name;
        status = usageError(err, "--preset " + preset->second + ": no such preset (" + names + ")");
        return std::nullopt;
    }
    const auto file = arguments.options.find("--rules");
    if (file == arguments.options.end())
        return TimingRules{};
    std::ifstream in(file->second, std::ios::binary);
    std::string text(static_cast<std::size_t>(kRulesFileLimit) + 1, '\0');
    if (in)
        in.read(text.data(), kRulesFileLimit + 1);
    if (!in && !in.eof()) {
        err << "vorka-srt-cli: " << file->second << ": the rules file cannot be read\n";
        status = FileError;
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (static_cast<std::streamsize>(text.size()) > kRulesFileLimit) {
        err << "vorka-srt-cli: " << file->second << ": too large for a rules file\n";
        status = FileError;
        return std::nullopt;
    }
    auto rules = parseRules(text);
    if (!rules) {
        err << "vorka-srt-cli: " << file->second << ": " << rulesFileErrorText(rules.error()) << '\n';
        status = FileError;
        return std::nullopt;
    }
    return *rules;
}

int lint(const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (const auto problem = unacceptedOption(arguments, {"--encoding", "--json", "--preset", "--rules"}))
        return usageError(err, *problem);
    if (arguments.inputs.size() != 1)
        return usageError(err, "lint takes one file");
    int status = Success;
    const std::optional<TimingRules> rules = chosenRules(arguments, err, status);
    if (!rules)
        return status;
    ReadResult read;
    if (const auto refused = readInput(arguments.inputs.front(), arguments, err, read, Refuse::Never))
        return *refused;
    const std::vector<QualityFinding> findings = checkQuality(read.document, *rules);

    if (arguments.has("--json")) {
        std::string text = "{\"subtitles\": " + std::to_string(read.document.subtitleCount()) + ", \"findings\": [";
        for (std::size_t i = 0; i < findings.size(); ++i) {
            const QualityFinding &finding = findings[i];
            text += i == 0 ? "\n  " : ",\n  ";
            text += "{\"subtitle\": " + std::to_string(finding.subtitle) + ", \"rule\": \"" + qualityRuleKey(finding.rule)
                    + "\", \"figure\": " + std::to_string(finding.figure) + ", \"limit\": " + std::to_string(finding.limit)
                    + ", \"text\": " + jsonString(qualityFindingText(finding)) + "}";
        }
        text += findings.empty() ? "]}\n" : "\n]}\n";
        out << text;
    } else {
        std::string text;
        for (const QualityFinding &finding : findings) {
            text += "subtitle " + std::to_string(finding.subtitle) + ": " + qualityRuleKey(finding.rule) + ": "
                    + qualityFindingText(finding) + '\n';
        }
        text += std::to_string(findings.size()) + (findings.size() == 1 ? " finding" : " findings") + " in "
                + std::to_string(read.document.subtitleCount()) + " subtitles\n";
        out << text;
    }
    return findings.empty() ? Success : NothingDone;
}

} // namespace

void addQualityCommands(std::map<std::string, Command> &commands)
{
    commands["lint"] = lint;
}

} // namespace vorka::cli
