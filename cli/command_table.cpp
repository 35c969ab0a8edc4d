/*
 * Keeps a single table of commands, filled by CommandRegistration objects before main and kept
 * sorted by the command words. The help, dispatch and per-command parsing read it through
 * Commands. The JSON helpers put a uniform --json flag into each command's parser.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <utility>

namespace corvane::cli {

namespace {

std::vector<CommandSpec>& Table() {
    // Built on first use, so registrations in other files run safely whatever their static
    // initialisation order.
    static std::vector<CommandSpec> table;
    return table;
}

}  // namespace

CommandRegistration::CommandRegistration(CommandSpec spec) {
    std::vector<CommandSpec>& table = Table();
    // Compares the word lists lexicographically, so {"contacts"} comes before {"contacts",
    // "list"}; a spec with equal words goes after the existing one.
    const auto at = std::upper_bound(
        table.begin(), table.end(), spec,
        [](const CommandSpec& a, const CommandSpec& b) { return a.words < b.words; });
    table.insert(at, std::move(spec));
}

const std::vector<CommandSpec>& Commands() {
    return Table();
}

std::string CommandName(const CommandSpec& spec) {
    std::string name;
    for (const std::string& word : spec.words) {
        if (!name.empty())
            name += ' ';
        name += word;
    }
    return name;
}

void AddJsonOption(QCommandLineParser& parser, const char* what) {
    // The option has no value name, so it is a flag that isSet detects.
    parser.addOption(QCommandLineOption(QStringLiteral("json"), QString::fromUtf8(what)));
}

bool WantsJson(const CommandContext& context) {
    return context.options.isSet(QStringLiteral("json"));
}

}  // namespace corvane::cli
