// The texts made from the command definitions: per-command help, the overview, the manual page
// and the bash completion, so that none of them can drift from what the parser accepts.
#include "cli/CommandText.h"

#include <cstdio>
#include <set>

#include "app/Language.h"
#include "app/ProductVersion.h"
#include "app/StringTable.h"
#include "app/TextIds.h"

namespace varelo {
namespace {

// Gives "--name", followed by the value placeholder for every kind except a flag.
// ValueOption("output", "REPORT.pdf", …) gives "--output REPORT.pdf", and FlagOption("force", …)
// gives "--force". The help, the manual page and the completion all show this same text.
std::string OptionSynopsis(const Option& o) {
    std::string text = "--" + std::string(o.name);
    if (o.kind != OptionKind::kFlag) text += " " + std::string(o.value);
    return text;
}

// Only whole-number options get their range added, and only when the placeholder has no '|' or '-'
// in it. An IntOption with value "N", low 1 and high 4 gets " (1 to 4)". A placeholder such as
// "a|b" or "0-9" leaves the help as written.
std::string OptionHelp(const Option& o) {
    std::string text(o.help);
    if (o.kind == OptionKind::kInt && o.value.find_first_of("|-") == std::string_view::npos)
        text += " (" + std::to_string(o.low) + " to " + std::to_string(o.high) + ")";
    return text;
}

// Joins the codes in the order Languages() returns them, with no separator before the first. It is
// empty when there are no languages. Callers pass "|" for the overview, ", " for the manual page
// and " " for the completion word list.
std::string LanguageCodes(const char* separator) {
    std::string codes;
    for (const Language& l : Languages())
        codes += (codes.empty() ? "" : separator) + std::string(l.code);
    return codes;
}

// Puts the right-hand text at column 30 of the line. It writes two spaces of indent, the left
// text, then padding up to column 30. For "-h, --help" (10 characters) that is 2 + 10 + 18 spaces
// = 30.
void AddRow(std::string& text, const std::string& left, const std::string& right) {
    constexpr size_t kColumn = 30;
    text += "  " + left;
    // The condition holds for a left text of up to 26 characters. That keeps at least two spaces
    // of padding, and it also keeps kColumn - 2 - left.size() from going below zero. A longer left
    // text goes on its own line, and the help starts on the next line at column 30.
    if (left.size() + 4 <= kColumn) {  // at least two spaces before the text
        text += std::string(kColumn - 2 - left.size(), ' ');
    } else {
        text += "\n" + std::string(kColumn, ' ');
    }
    text += right + "\n";
}

// Roff text: backslashes doubled, minus signs kept as such, no line taken for a request.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        // In roff, \e prints a backslash and \- prints a real minus sign instead of a hyphen, so
        // options such as --port come out as typed.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else if (c == '|')
            out += "|\\:";  // long alternatives may break after a bar
        else
            out += c;
    }
    // Only the first character of the converted text is checked. The \& in front is zero-width, so
    // it prints nothing.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

// The -h/--help and --language rows are added after each command's own options. They are not in
// c.options, so every command's help shows them, the same two the completion offers for every
// command.
std::string CommandHelp(const Command& c) {
    std::string text = "Usage: varelo-cli " + std::string(c.usage) + "\n\n" +
                       std::string(c.summary) + "\n\nOptions:\n";
    for (const Option& o : c.options)
        AddRow(text, OptionSynopsis(o), OptionHelp(o));
    AddRow(text, "-h, --help", "this text");
    AddRow(text, "--language CODE", "messages and exports in that language");
    text += "\nExample:\n  varelo-cli " + std::string(c.example) + "\n";
    return text;
}

// Each command takes one row, with its usage left-aligned in 60 characters. A longer usage pushes
// the summary to the right and is not wrapped. snprintf cuts a row at 511 characters, which is all
// the 512-byte buffer holds.
std::string OverviewHelp() {
    std::string text = Str(tid::kProgramName) + " command line " + kProductVersion +
                       "\n\nUsage: varelo-cli COMMAND [OPTIONS]\n\n";
    for (const Command* c : AllCommands()) {
        char row[512];
        std::snprintf(row, sizeof row, "  %-60s %s\n", std::string(c->usage).c_str(),
                      std::string(c->summary).c_str());
        text += row;
    }
    text +=
        "\n  --help       this text; varelo-cli COMMAND --help: the command's options\n"
        "  --version    the program's version\n"
        "  --language " +
        LanguageCodes("|") +
        "\n"
        "               messages and exports in that language (else the desktop program's)\n\n"
        "Port COMn is the device in $VARELO_COMn, else the setting DeviceCOMn,\n"
        "else /dev/ttyS<n-1>. Messages go to stderr with their number.\n";
    return text;
}

// The fixed text is escaped by hand (\- for each minus). Text taken from the command definitions
// goes through Roff. ".ad l" turns off justification, and ".nh" turns off hyphenation.
std::string ManualPage() {
    std::string t;
    t += ".TH VARELO\\-CLI 1 \"\" \"varelo " + std::string(kProductVersion) +
         "\" \"User Commands\"\n.ad l\n.nh\n";
    t += ".SH NAME\nvarelo\\-cli \\- the Logger power\\-quality recorder's PC software on the "
         "command line\n";
    t += ".SH SYNOPSIS\n.B varelo\\-cli\n.I COMMAND\n.RI [ OPTIONS ]\n.br\n"
         ".B varelo\\-cli\n.I COMMAND\n.B \\-\\-help\n.br\n.B varelo\\-cli \\-\\-version\n";
    t += ".SH DESCRIPTION\n"
         "varelo\\-cli does the work of the desktop program varelo without a window: it "
         "programs jobs into the Logger over a serial port, reads its measurements out, "
         "evaluates measurement files against EN50160 limit values, prints reports to PDF and "
         "exports ASCII, SQLite and VSE files.\n"
         ".PP\nEach command below lists its options;\n"
         ".B varelo\\-cli\n.I COMMAND\n.B \\-\\-help\nprints the same.\n";
    t += ".SH COMMANDS\n";
    // Each command gets a .SS subsection named by its words, its usage in bold and its summary
    // with a full stop added. Then come its options as .TP tagged paragraphs and its example in an
    // .EX block. The text comes from the same Command data as CommandHelp.
    for (const Command* c : AllCommands()) {
        t += ".SS " + Roff(c->words) + "\n.B varelo\\-cli " + Roff(c->usage) + "\n.PP\n" +
             Roff(c->summary) + ".\n";
        for (const Option& o : c->options)
            t += ".TP\n.B " + Roff(OptionSynopsis(o)) + "\n" + Roff(OptionHelp(o)) + "\n";
        t += ".PP\nExample:\n.RS\n.EX\nvarelo\\-cli " + Roff(c->example) + "\n.EE\n.RE\n";
    }
    t += ".SH GLOBAL OPTIONS\n"
         ".TP\n.B \\-h, \\-\\-help\nthe overview of the commands, or a command's own help\n"
         ".TP\n.B \\-\\-version\nthe program's version\n"
         ".TP\n.BI \\-\\-language \" CODE\"\nmessages and exports in that language, one of " +
         Roff(LanguageCodes(", ")) + "; without it, the desktop program's language\n";
    t += ".SH ENVIRONMENT\n"
         ".TP\n.B VARELO_COM\\fIn\\fP\nthe device of port COM\\fIn\\fP; else the setting "
         "DeviceCOM\\fIn\\fP, else /dev/ttyS<\\fIn\\fP\\-1>\n"
         ".TP\n.B XDG_CONFIG_HOME\nthe folder of the settings shared with varelo\n";
    t += ".SH EXIT STATUS\n0 when the command did its work, 1 when it failed, 2 for a command "
         "line it does not understand; the message names the option.\n";
    t += ".SH SEE ALSO\n.BR varelo (1),\n.BR logger\\-sim (1)\n";
    return t;
}

// Splits each command's words on single spaces. For "logger connect" and "logger reset" this gives
// prefixes {"logger", "logger connect", "logger reset"}. It also gives next[""] = {"logger"} and
// next["logger"] = {"connect", "reset"}.
std::string BashCompletion() {
    // Every prefix of the command words, and what may follow each.
    std::set<std::string> prefixes;
    std::vector<std::pair<std::string, std::set<std::string>>> next;  // in order of appearance
    // Searches linearly and appends an empty set for a prefix not seen before. The reference it
    // returns is used at once, before the next push_back can move the vector's elements.
    auto nextOf = [&](const std::string& prefix) -> std::set<std::string>& {
        for (auto& [p, words] : next)
            if (p == prefix) return words;
        next.push_back({prefix, {}});
        return next.back().second;
    };
    for (const Command* c : AllCommands()) {
        std::string prefix;
        std::string_view rest = c->words;
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            const std::string word(rest.substr(0, space));
            nextOf(prefix).insert(word);
            prefix += (prefix.empty() ? "" : " ") + word;
            prefixes.insert(prefix);
            // When there is no further space, substr(0, npos) has already taken the whole rest as
            // the last word. The rest is then emptied, which ends the loop.
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
    }
    // The generated loop goes over the words typed before the cursor. It extends path only while
    // path plus the word is a known prefix, so options and their values are passed over. In
    // "logger --port 1 conn", path stays "logger".
    std::string t =
        "# bash completion for varelo-cli, made from its command definitions\n"
        "_varelo_cli()\n{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    local path='' word i\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        word=${COMP_WORDS[i]}\n"
        "        case \"$path${path:+ }$word\" in\n";
    std::string list;
    // Each prefix is put in single quotes so that a multi-word prefix matches with its spaces.
    // Because prefixes is a std::set, the alternatives come out sorted.
    for (const std::string& p : prefixes)
        list += (list.empty() ? "" : "|") + ("'" + p + "'");
    t += "            " + list + ") path=\"$path${path:+ }$word\" ;;\n";
    t += "        esac\n    done\n"
         "    local options='--help --language' commands='' values=''\n"
         "    case \"$path\" in\n";
    // Each prefix case lists the words that may come next. Only the empty prefix, the top level,
    // also offers --version.
    for (const auto& [prefix, words] : next) {
        std::string joined;
        for (const std::string& w : words)
            joined += (joined.empty() ? "" : " ") + w;
        t += "        '" + prefix + "') commands='" + joined + "'";
        if (prefix.empty()) t += " options='--help --version --language'";
        t += " ;;\n";
    }
    // Each full command case lists all its options in options. Only the options that take a value
    // go in values.
    for (const Command* c : AllCommands()) {
        std::string options = "--help --language", values;
        for (const Option& o : c->options) {
            options += " --" + std::string(o.name);
            if (o.kind != OptionKind::kFlag) values += " --" + std::string(o.name);
        }
        // The substr drops the leading space that each append to values adds.
        t += "        '" + std::string(c->words) + "') options='" + options + "' values='" +
             values.substr(values.empty() ? 0 : 1) + "' ;;\n";
    }
    // The checks are tried in this order: after --language, the language codes; after an option
    // that takes a value, file names; on a word starting with '-', the options; otherwise the next
    // command words if there are any, else file names. The spaces around $values make the test
    // match whole option names, so "--limit" does not match "--limits".
    t += "    esac\n"
         "    if [[ $prev == --language ]]; then\n"
         "        COMPREPLY=($(compgen -W '" +
         LanguageCodes(" ") +
         "' -- \"$cur\"))\n"
         "    elif [[ $prev == --* && \" $values \" == *\" $prev \"* ]]; then\n"
         "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "    elif [[ $cur == -* ]]; then\n"
         "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "    elif [[ -n $commands ]]; then\n"
         "        COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
         "    else\n"
         "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "    fi\n"
         "}\n"
         "complete -o filenames -F _varelo_cli varelo-cli\n";
    return t;
}

}  // namespace varelo
