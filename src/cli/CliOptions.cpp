/*
 * Turns the command line into one CliOptions value or throws UsageError with a message.
 * ParseCommandLine picks a parser by the first argument; that parser sets the Action, runs
 * ParseOptions, then checks the operands and the combinations that can be judged only when all
 * options are in. ParseOptions builds the tables for getopt_long from kOptions and passes each
 * option found to its Apply function, which checks the value and stores it. getopt_long keeps its
 * position in global variables, so two parses must not run at once. HelpText is written by hand
 * and must be kept in step with the table.
 */
#include "cli/CliOptions.h"

#include "listing/FileChecksum.h"
#include "platform/CodePage.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <getopt.h>
#include <iterator>

namespace quillrow::cli {
namespace {

// Which commands take an option.
enum class CommandSet : unsigned {
    // Single commands are separate bits so that sets can be joined with |: Both is 3,
    // ListAndCompare is 5 and All is 7. A further command needs the next free bit, 8.
    List = 1,
    Pdf = 2,
    Both = List | Pdf,
    Compare = 4,
    ListAndCompare = List | Compare,
    All = List | Pdf | Compare
};

// True when the sets share a bit: Both (3) and Pdf (2) give 2, while ListAndCompare (5) and Pdf
// (2) give 0.
bool Includes(CommandSet set, CommandSet command)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(command)) != 0;
}

// One row of the option table. Apply is a plain function pointer, so a lambda used for it cannot
// capture anything; all it changes goes through cli. For an option without a value, the value
// passed is an empty string.
struct OptionSpec {
    const char* Name; // long name, without "--"
    char ShortName;   // 0 when there is none
    bool TakesValue;
    CommandSet Commands;
    // Applies the option; `given` is the option as typed, for messages.
    void (*Apply)(CliOptions& cli, const std::string& given, const std::string& value);
};

// Reads a whole number from 0 to last. Callers cast the result to an enum, so the range check here
// is what keeps the cast within the known values.
int ParseChoice(const std::string& option, const std::string& value, int last)
{
    int number = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The end must be reached, or "3x" would pass as 3. An empty text or one too large for an int
    // sets error; "-1" parses and falls to the range check.
    if (error != std::errc() || end != value.data() + value.size() || number < 0 || number > last)
        throw UsageError(option + " takes a number from 0 to " + std::to_string(last) + ", not '" +
                         value + "'");
    return number;
}

// Returns the same string it was given, so that a check and an assignment fit in one expression.
// The reference is valid only as long as the argument.
const std::string& NonEmpty(const std::string& option, const std::string& value, const char* what)
{
    if (value.empty())
        throw UsageError(option + " needs " + what);
    return value;
}

// The words tab and comma are matched exactly; "TAB" is taken as a separator made of those three
// letters. The last --sep given wins.
void SetSeparator(CliOptions& cli, const std::string& option, const std::string& value)
{
    auto& options = cli.Listing;
    if (value == "tab") {
        options.Separator = listing::SeparatorKind::Tab;
    } else if (value == "comma") {
        options.Separator = listing::SeparatorKind::Comma;
    } else if (value.empty()) {
        throw UsageError(option + " needs a separator text");
    } else if (value.find_first_of("\r\n") != std::string::npos) {
        // Every list line ends in a line break; one inside would split it.
        throw UsageError(option + " cannot hold a line break");
    } else {
        options.Separator = listing::SeparatorKind::Custom;
        // Arguments come in as UTF-8, while the custom separator is kept in code page 932 like the
        // extension.
        options.CustomSeparator = platform::Utf8ToCp932(value);
    }
}

// Keeps up to two lists of extensions joined with ";": Extension in code page 932, and
// ExtensionText in UTF-8, which stays empty while all extensions survive the conversion. Both
// lists must hold the same extensions in the same order.
void SetExtension(CliOptions& cli, const std::string& option, const std::string& value)
{
    NonEmpty(option, value, "an extension");
    // front needs a non-empty string, which the check above has made sure of. For ".txt" the
    // message suggests "txt".
    if (value.front() == '.')
        throw UsageError(option + " takes the extension without its dot: try " + option + " " +
                         value.substr(1));
    // Given again, each one more extension a file may have.
    const std::string extension = platform::Utf8ToCp932(value);
    // The first --ext replaces whatever the settings hold; only later ones add to it.
    const bool again = cli.Listing.FilterByExtension && cli.ExtensionGiven;
    // A character without a code page 932 form became '?', a wildcard: the
    // extensions as typed are kept to match names by characters.
    const bool lossy = platform::Cp932ToUtf8(extension) != value;
    if (again) {
        // The first lossy extension after exact ones starts the text list from those already
        // collected. With "txt" and then "한", Extension becomes "txt;?" and ExtensionText "txt;한".
        if (lossy && cli.Listing.ExtensionText.empty())
            cli.Listing.ExtensionText = platform::Cp932ToUtf8(cli.Listing.Extension);
        // Once the text list exists, exact extensions go into it too, or it would lack them.
        if (!cli.Listing.ExtensionText.empty())
            cli.Listing.ExtensionText += ";" + value;
        cli.Listing.Extension += ";" + extension;
    } else {
        cli.Listing.ExtensionText = lossy ? value : std::string();
        cli.Listing.Extension = extension;
    }
    cli.Listing.FilterByExtension = true;
    cli.ExtensionGiven = true;
}

// "10", "10K", "10M", "10G", "10T" (powers of 1024), letters in either case.
std::int64_t ParseSize(const std::string& option, const std::string& value)
{
    // Stays -1 when no digits are found, which the check below rejects as well.
    std::int64_t number = -1;
    const char* end = value.data() + value.size();
    const auto [rest, error] = std::from_chars(value.data(), end, number);
    int shift = 0;
    // A unit counts only as the single last character. In "10KB" two characters are left, shift
    // stays 0, and the check below refuses the text.
    if (rest != end && rest + 1 == end) {
        const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(*rest)));
        // An unknown letter gives -1, which marks the value as wrong.
        shift = unit == 'K' ? 10 : unit == 'M' ? 20 : unit == 'G' ? 30 : unit == 'T' ? 40 : -1;
    }
    // The order matters: shift < 0 is tested before the limit is shifted, since shifting by a
    // negative count is undefined. The limit stops overflow: for T it is INT64_MAX >> 40 =
    // 8388607, so "8388608T" is refused.
    if (error != std::errc() || number < 0 || shift < 0 || (rest != end && shift == 0) ||
        number > (INT64_MAX >> shift))
        throw UsageError(option + " takes a size such as 1000, 64K, 10M or 2G, not '" + value +
                         "'");
    // "64K" gives 64 << 10 = 65536; without a unit the shift is 0 and the number stays.
    return number << shift;
}

// "2026-01-01", "2026-01-01 12:30[:00]" (local time, also with 'T'), or "7d":
// seven days before now.
std::time_t ParseTime(const std::string& option, const std::string& value)
{
    // Tries the day form first. A text that ends in d but is not a plain number of days falls
    // through to the date form, which rejects it with the common message.
    if (!value.empty() && (value.back() == 'd' || value.back() == 'D')) {
        int days = -1;
        const auto [rest, error] =
            std::from_chars(value.data(), value.data() + value.size() - 1, days);
        // Days are spans of 86400 seconds, not calendar days: "7d" goes back 604800 seconds. The
        // cast comes before the multiplication because an int would overflow from 24856 days on.
        if (error == std::errc() && rest == value.data() + value.size() - 1 && days >= 0)
            return std::time(nullptr) - static_cast<std::time_t>(days) * 86400;
    }
    std::tm local{};
    int consumed = 0;
    // %n stores how many characters were read and does not count as a field, so three fields mean
    // a full date. For "2026-01-01" consumed is 10.
    const int fields = std::sscanf(value.c_str(), "%4d-%2d-%2d%n", &local.tm_year, &local.tm_mon,
                                   &local.tm_mday, &consumed);
    bool valid = fields == 3;
    // Something follows the date: it must be a blank or T and then a time that reaches the end of
    // the text.
    if (valid && consumed < static_cast<int>(value.size())) {
        int more = 0;
        const char separator = value[static_cast<std::size_t>(consumed)];
        // Seconds are optional, hence at least 2 fields. The first %n sets more after the minutes
        // and the second overwrites it after the seconds. For "2026-01-01 12:30", more is 5 and 10
        // + 1 + 5 is the full length of 16; a trailing character would break that equality.
        valid = (separator == ' ' || separator == 'T') &&
                (std::sscanf(value.c_str() + consumed + 1, "%2d:%2d%n:%2d%n", &local.tm_hour,
                             &local.tm_min, &more, &local.tm_sec, &more) >= 2) &&
                consumed + 1 + more == static_cast<int>(value.size());
    }
    // std::tm counts years from 1900 and months from 0, so 2026-01 becomes 126 and 0.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // A negative value makes mktime work out for itself whether daylight saving time applies on
    // that date.
    local.tm_isdst = -1;
    const std::time_t time = valid ? std::mktime(&local) : -1;
    if (!valid || time == -1)
        throw UsageError(option + " takes a date such as 2026-01-01 or 2026-01-01 12:30, or a " +
                         "number of days such as 7d, not '" + value + "'");
    return time;
}

// Sorts the value into one of two lists by its form: "build" is a name that leaves out such
// folders at any depth, "src/build" a path to one folder. Repeated options add up.
void AddExcluded(CliOptions& cli, const std::string& option, const std::string& value)
{
    NonEmpty(option, value, "a folder name or path");
    // A path (one holding '/') names one folder below the start folder;
    // made absolute once the start folder is known.
    if (value.find('/') != std::string::npos)
        cli.Listing.ExcludedPaths.push_back(value);
    else
        cli.Excluded.push_back(value);
}

// Lowers option words for comparison. The cast to unsigned char is required, as tolower is
// undefined for negative values and the bytes of UTF-8 text can be negative as char.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Sets the encoding of the list and, for utf-8-bom, the byte order mark as well. Whether the mark
// fits the format is checked after parsing, because --format may come later on the line.
void SetEncoding(CliOptions& cli, const std::string& option, const std::string& value)
{
    const std::string lower = Lower(value);
    cli.EncodingGiven = true;
    // Assigned on every call, so a later "--encoding utf-8" clears the mark set by an earlier
    // utf-8-bom.
    cli.Format.ByteOrderMark = lower == "utf-8-bom";
    if (lower == "cp932")
        cli.Listing.Encoding = listing::ListEncoding::ShiftJis;
    else if (lower == "utf-8" || lower == "utf-8-bom")
        cli.Listing.Encoding = listing::ListEncoding::Utf8;
    else
        throw UsageError(option + " takes cp932, utf-8 or utf-8-bom, not '" + value + "'");
}

void SetFormat(CliOptions& cli, const std::string& option, const std::string& value)
{
    const auto format = listing::ParseListFormat(value);
    if (!format)
        throw UsageError(option + " takes text, csv, json or html, not '" + value + "'");
    cli.Format.Format = *format;
}

// The format is not checked here; the option only records the language of the column names.
void SetCsvHeader(CliOptions& cli, const std::string& option, const std::string& value)
{
    const std::string lower = Lower(value);
    if (lower != "ja" && lower != "en")
        throw UsageError(option + " takes ja or en, not '" + value + "'");
    cli.Format.EnglishHeader = lower == "en";
}

// Reads a decimal number that uses up the whole text, for margins and font size. Whether the size
// leaves room on the page is decided later by CheckPageSetup.
double ParseNumber(const std::string& option, const std::string& value, const char* what)
{
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Written as !(number >= 0) and not number < 0, because "nan" parses and compares false both
    // ways; this form refuses it.
    if (error != std::errc() || end != value.data() + value.size() || !(number >= 0))
        throw UsageError(option + " takes " + what + ", not '" + value + "'");
    return number;
}

// Uses the same name lookup as the page setup dialog does for its stored paper.
void SetPaper(CliOptions& cli, const std::string& option, const std::string& value)
{
    const auto paper = exporter::PaperByName(value);
    if (!paper)
        throw UsageError(option + " takes seed, a4, a3, b5, letter or legal, not '" + value + "'");
    cli.Page.Paper = *paper;
}

// A header or footer as typed; "\t" stands for the tab between its parts.
std::string PartsText(const std::string& option, const std::string& value)
{
    NonEmpty(option, value, "a text");
    if (value.find_first_of("\r\n") != std::string::npos)
        throw UsageError(option + " cannot hold a line break");
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // compare looks at up to two characters from i, so a backslash at the very end simply does
        // not match. The text "A\tB" typed with a backslash gives A, a tab and B.
        if (value.compare(i, 2, "\\t") == 0) {
            text += '\t';
            // Skips the t; the loop's own step has covered only the backslash.
            ++i;
        } else {
            text += value[i];
        }
    }
    return text;
}

// Zero is refused here; leaving the option out is how the lines are made to follow from the paper.
void SetLinesPerPage(CliOptions& cli, const std::string& option, const std::string& value)
{
    int lines = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), lines);
    if (error != std::errc() || end != value.data() + value.size() || lines < 1)
        throw UsageError(option + " takes a whole number of lines from 1, not '" + value + "'");
    cli.Page.LinesPerPage = lines;
}

// This is the --format of compare. It has its own set of words and its own field, apart from
// SetFormat, which serves list.
void SetReportFormat(CliOptions& cli, const std::string& option, const std::string& value)
{
    const std::string lower = Lower(value);
    if (lower == "text")
        cli.Compare.Format = compare::ReportFormat::Text;
    else if (lower == "csv")
        cli.Compare.Format = compare::ReportFormat::Csv;
    else if (lower == "json" || lower == "jsonl")
        cli.Compare.Format = compare::ReportFormat::Json;
    else
        throw UsageError(option + " takes text, csv or json, not '" + value + "'");
}

// Adding an option: one line here, and its lines in HelpText().
constexpr OptionSpec kOptions[] = {
    {"order", 0, true, CommandSet::ListAndCompare,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         // The table in HelpText numbers the orders 0 to 5; a new order needs the limit raised
         // here and a line there.
         cli.Listing.Order = static_cast<listing::ListOrder>(ParseChoice(given, value, 5));
     }},
    {"fields", 0, true, CommandSet::ListAndCompare,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Listing.Fields = static_cast<listing::ListFields>(ParseChoice(given, value, 3));
     }},
    {"sep", 0, true, CommandSet::ListAndCompare, SetSeparator},
    {"ext", 0, true, CommandSet::ListAndCompare, SetExtension},
    {"exclude", 0, true, CommandSet::ListAndCompare, AddExcluded},
    {"name", 0, true, CommandSet::List,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         // Patterns are collected over repeated options, while a size or a time given again
         // replaces the earlier one.
         cli.Listing.NamePatterns.push_back(NonEmpty(given, value, "a pattern"));
     }},
    {"exclude-name", 0, true, CommandSet::List,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Listing.ExcludeNamePatterns.push_back(NonEmpty(given, value, "a pattern"));
     }},
    {"min-size", 0, true, CommandSet::List,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Listing.MinSize = ParseSize(given, value);
     }},
    {"max-size", 0, true, CommandSet::List,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Listing.MaxSize = ParseSize(given, value);
     }},
    {"newer", 0, true, CommandSet::List,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Listing.NewerThan = ParseTime(given, value);
     }},
    {"older", 0, true, CommandSet::List,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Listing.OlderThan = ParseTime(given, value);
     }},
    {"no-hidden", 0, false, CommandSet::List,
     [](CliOptions& cli, const std::string&, const std::string&) {
         cli.Listing.ListHidden = false;
     }},
    {"checksum", 0, true, CommandSet::List,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         const auto kind = listing::ParseChecksumKind(Lower(value));
         if (!kind)
             throw UsageError(given + " takes sha256 or xxh128, not '" + value + "'");
         // Kept in two places: Listing for the run and Format for the writing of the list. The two
         // must agree.
         cli.Listing.Checksum = static_cast<int>(*kind);
         cli.Format.Checksum = cli.Listing.Checksum;
     }},
    {"totals", 0, false, CommandSet::List,
     [](CliOptions& cli, const std::string&, const std::string&) {
         // Set in both structures for the same reason as the checksum.
         cli.Listing.Totals = true;
         cli.Format.Totals = true;
     }},
    {"one-file-system", 0, false, CommandSet::List,
     [](CliOptions& cli, const std::string&, const std::string&) {
         cli.Listing.OneFileSystem = true;
     }},
    {"sort-files", 0, false, CommandSet::List,
     [](CliOptions& cli, const std::string&, const std::string&) { cli.Listing.SortFiles = true; }},
    {"encoding", 0, true, CommandSet::All, SetEncoding},
    {"format", 0, true, CommandSet::List, SetFormat},
    {"csv-header", 0, true, CommandSet::List, SetCsvHeader},
    {"folder-rows", 0, false, CommandSet::List,
     [](CliOptions& cli, const std::string&, const std::string&) { cli.Format.FolderRows = true; }},
    {"output", 'o', true, CommandSet::All,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.OutputPath = NonEmpty(given, value, "a file name");
     }},
    {"pdf", 0, true, CommandSet::List,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.PdfPath = NonEmpty(given, value, "a file name");
     }},
    {"paper", 0, true, CommandSet::Both, SetPaper},
    {"landscape", 0, false, CommandSet::Both,
     [](CliOptions& cli, const std::string&, const std::string&) { cli.Page.Landscape = true; }},
    {"margins", 0, true, CommandSet::Both,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Page.MarginsMm = ParseNumber(given, value, "millimetres");
     }},
    {"font-size", 0, true, CommandSet::Both,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Page.FontSize = static_cast<float>(ParseNumber(given, value, "points"));
     }},
    {"lines-per-page", 0, true, CommandSet::Both, SetLinesPerPage},
    {"header", 0, true, CommandSet::Both,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Page.Header = PartsText(given, value);
     }},
    {"footer", 0, true, CommandSet::Both,
     [](CliOptions& cli, const std::string& given, const std::string& value) {
         cli.Page.Footer = PartsText(given, value);
     }},
    {"page-numbers", 0, false, CommandSet::Both,
     [](CliOptions& cli, const std::string&, const std::string&) {
         // Writes the same field as --footer, so whichever of the two comes last on the line
         // decides.
         cli.Page.Footer = std::string(exporter::kPageNumbersFooter);
     }},
    {"wrap", 0, false, CommandSet::Both,
     [](CliOptions& cli, const std::string&, const std::string&) { cli.Page.Wrap = true; }},
    {"embed-fonts", 0, false, CommandSet::Both,
     [](CliOptions& cli, const std::string&, const std::string&) { cli.Page.EmbedFonts = true; }},
    {"progress", 0, false, CommandSet::All,
     [](CliOptions& cli, const std::string&, const std::string&) { cli.Progress = true; }},
    {"help", 'h', false, CommandSet::All,
     [](CliOptions& cli, const std::string&, const std::string&) { cli.Action = Command::Help; }},
    {"format", 0, true, CommandSet::Compare, SetReportFormat},
    {"moved", 0, false, CommandSet::Compare,
     [](CliOptions& cli, const std::string&, const std::string&) { cli.Compare.Moves = true; }},
};

// Lies above the range of a char, so these values cannot meet a short option's letter or the ':'
// and '?' that getopt_long returns for errors.
constexpr int kLongOnly = 0x100; // getopt_long values of options without a short name

// Gives each table row its own value. Both rows named format stay apart this way: list's is row 17
// with 256 + 17 = 273, compare's is row 34 with 290. The option output has a letter and gives 'o'.
int ValueOf(std::size_t index)
{
    const OptionSpec& spec = kOptions[index];
    return spec.ShortName != 0 ? spec.ShortName : kLongOnly + static_cast<int>(index);
}

// The option that getopt_long reported by its value.
const OptionSpec* FindByValue(int value)
{
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        if (ValueOf(i) == value)
            return &kOptions[i];
    return nullptr;
}

// A missing value (':') or an option getopt_long does not know ('?');
// `last` is the argument it stopped at.
[[noreturn]] void FailOn(int value, const std::string& last)
{
    // getopt_long returns ':' for a missing value only because the short option string starts with
    // a colon.
    if (value == ':')
        throw UsageError(last + " needs a value");
    // A flag given a value, such as "--wrap=1", leaves the flag's value in optopt, while an
    // unknown long option leaves 0. That difference chooses between this message and the last one.
    const auto equals = last.find('=');
    if (last.starts_with("--") && equals != std::string::npos && optopt != 0)
        throw UsageError(last.substr(0, equals) + " takes no value");
    // For a short option optopt holds the unknown letter, which is more exact than the argument,
    // since letters can be joined as in "-xy".
    if (!last.starts_with("--") && optopt != 0)
        throw UsageError("unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'");
    throw UsageError("unknown option '" + last + "'");
}

// Runs getopt_long over one command's arguments (args[0] stands for the
// command); options and operands may come in any order until "--".
std::vector<std::string> ParseOptions(std::vector<std::string> args, CommandSet command,
                                      CliOptions& cli)
{
    // Only the options of this command go in, so one that belongs to another command is reported
    // as unknown, and the name format stands for a single row.
    std::vector<option> longOptions;
    std::string shortOptions = ":"; // report a missing value as ':'
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        const OptionSpec& spec = kOptions[i];
        if (!Includes(spec.Commands, command))
            continue;
        longOptions.push_back(
            {spec.Name, spec.TakesValue ? required_argument : no_argument, nullptr, ValueOf(i)});
        if (spec.ShortName != 0) {
            shortOptions.push_back(spec.ShortName);
            // A colon after a letter tells getopt_long that this option takes a value.
            if (spec.TakesValue)
                shortOptions.push_back(':');
        }
    }
    // getopt_long finds the end of the table by this row of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});
    // The pointers lead into the strings of args, which is the function's own copy and must not
    // change in size while they are in use.
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());
    optind = 0; // starts getopt over, whatever an earlier parse left
    // Silences getopt_long's own messages; errors reach the user through UsageError alone.
    opterr = 0;
    for (;;) {
        // Reset for each option: getopt_long sets it only for a long one, so -1 afterwards means a
        // short option was given.
        int longIndex = -1;
        const int value =
            ::getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), &longIndex);
        if (value == -1)
            break;
        if (value == ':' || value == '?')
            FailOn(value, argv[optind - 1]);
        // Every value in the tables came from ValueOf, so the search finds a row once the error
        // values are ruled out.
        const OptionSpec& spec = *FindByValue(value);
        // Messages name the option in the form it was given.
        const std::string name =
            longIndex >= 0 ? std::string("--") + spec.Name : std::string("-") + spec.ShortName;
        // optarg is null for an option without a value, and a std::string must not be made from
        // null.
        spec.Apply(cli, name, spec.TakesValue ? std::string(optarg) : std::string());
        // Help ends the parse at once: whatever follows is not read, so "list --help --bogus"
        // shows the help. A wrong option before it still fails.
        if (cli.Action == Command::Help)
            return {};
    }
    // getopt_long has moved the operands behind the options.
    return {argv.begin() + optind, argv.end() - 1};
}

// The page options make pages that hold a line; list needs --pdf for them.
void CheckPageSetup(const CliOptions& cli)
{
    // Found by comparing with a default setup, not by recording which options were given, so an
    // option that only repeats a default passes. The pdf command always makes pages and is not
    // tested here.
    if (cli.Action == Command::List && !cli.PdfPath && cli.Page != exporter::PageSetup{})
        throw UsageError("the page options apply to the PDF: add --pdf OUT.pdf");
    try {
        // Run for its exception only, which is turned into a usage error with the same text.
        exporter::GeometryOf(cli.Page);
    } catch (const exporter::EPageSetupError& e) {
        throw UsageError(e.what());
    }
}

// The Action is set before the options are parsed, because --help overwrites it. After that, Help
// must be tested before the operands, or "list --help" would fail for want of a folder.
void ParseList(std::vector<std::string> args, CliOptions& cli)
{
    cli.Action = Command::List;
    const auto operands = ParseOptions(std::move(args), CommandSet::List, cli);
    if (cli.Action == Command::Help)
        return;
    if (operands.size() != 1)
        throw UsageError(operands.empty()
                             ? "list needs a folder"
                             : "list takes one folder, not " + std::to_string(operands.size()));
    // A quoted but unset shell variable arrives as an empty argument, which still counts as one
    // operand.
    if (operands.front().empty())
        throw UsageError("list needs a folder, not an empty name");
    cli.Folder = operands.front();
    // Otherwise the list and the PDF would be written to one path.
    if (cli.OutputPath && cli.PdfPath && *cli.OutputPath == *cli.PdfPath)
        throw UsageError("-o and --pdf name the same file '" + *cli.PdfPath + "'");
    // Tested after parsing, since --encoding and --format may come in either order.
    if (cli.Format.ByteOrderMark && cli.Format.Format != listing::ListFormat::Csv)
        throw UsageError("--encoding utf-8-bom is for --format csv");
    // Copied once all options are in, so that the list's writer works with the final encoding.
    cli.Format.Encoding = cli.Listing.Encoding;
    CheckPageSetup(cli);
}

// Here -o names the PDF and is required, whereas list has --pdf for that and uses -o for the list.
void ParsePdf(std::vector<std::string> args, CliOptions& cli)
{
    cli.Action = Command::Pdf;
    const auto operands = ParseOptions(std::move(args), CommandSet::Pdf, cli);
    if (cli.Action == Command::Help)
        return;
    if (operands.size() != 1)
        throw UsageError(operands.empty()
                             ? "pdf needs a text file"
                             : "pdf takes one text file, not " + std::to_string(operands.size()));
    if (operands.front().empty())
        throw UsageError("pdf needs a text file, not an empty name");
    cli.Input = operands.front();
    if (!cli.OutputPath)
        throw UsageError("pdf needs -o OUT.pdf");
    // The pdf command has no --format, so a byte order mark can never apply.
    if (cli.Format.ByteOrderMark)
        throw UsageError("--encoding utf-8-bom is for --format csv");
    CheckPageSetup(cli);
}

// An empty name is treated like a missing one and gives the same message.
void ParseVerify(std::vector<std::string> args, CliOptions& cli)
{
    cli.Action = Command::Verify;
    const auto operands = ParseOptions(std::move(args), CommandSet::Pdf, cli);
    if (cli.Action == Command::Help)
        return;
    if (operands.size() != 1 || operands.front().empty())
        throw UsageError("verify takes one list file");
    if (cli.OutputPath || cli.Progress)
        throw UsageError("verify takes no other option");
    cli.Input = operands.front();
}

// Takes exactly two operands, and their order matters: the first is the old state, the second the
// new. "compare A B" and "compare B A" therefore swap what counts as added and removed.
void ParseCompare(std::vector<std::string> args, CliOptions& cli)
{
    cli.Action = Command::Compare;
    const auto operands = ParseOptions(std::move(args), CommandSet::Compare, cli);
    if (cli.Action == Command::Help)
        return;
    if (operands.size() != 2)
        throw UsageError("compare takes two lists or folders, OLD and NEW, not " +
                         std::to_string(operands.size()));
    for (const auto& operand : operands)
        if (operand.empty())
            throw UsageError("compare needs a list or folder, not an empty name");
    cli.Compare.Old = operands[0];
    cli.Compare.New = operands[1];
    // Handed on so that the comparison can tell an encoding the user chose from the default, which
    // the Encoding field alone does not show.
    cli.Compare.EncodingGiven = cli.EncodingGiven;
}

} // namespace

// Expects the arguments without the program's name, so the first one is the command. Throws
// UsageError for anything it cannot accept.
CliOptions ParseCommandLine(const std::vector<std::string>& args)
{
    if (args.empty())
        throw UsageError("no command given");
    const std::string& command = args.front();
    CliOptions cli;
    // The default CliOptions is returned untouched, so its initial Action has to be the one for
    // help.
    if (command == "--help" || command == "-h" || command == "help")
        return cli;
    // The command is passed along with its arguments: getopt_long skips the first entry, as it
    // would a program name.
    if (command == "list")
        ParseList(args, cli);
    else if (command == "pdf")
        ParsePdf(args, cli);
    else if (command == "verify")
        ParseVerify(args, cli);
    else if (command == "compare")
        ParseCompare(args, cli);
    else
        throw UsageError("unknown command '" + command + "'");
    return cli;
}

// Returns one string literal that lives as long as the program and must not be freed. Defaults and
// limits in it are plain text, not taken from the code, so a change to kOptions, to a parser's
// limits or to the page defaults has to be made here as well. Line breaks and blanks in it are
// printed as they stand.
const char* HelpText()
{
    return R"(Usage:
  quillrow-cli list DIR [options]   directory list of the folder tree DIR
  quillrow-cli pdf TEXTFILE -o OUT.pdf [page options] [--progress]
  quillrow-cli verify LIST          check a list made with --checksum ALG
                                    (JSON Lines, CSV or text) against its
                                    tree: prints changed:, missing: and
                                    new: lines; exit
                                    status 0 when all match, 1 otherwise
  quillrow-cli compare OLD NEW [options]
                                    what was added, removed and changed
  quillrow-cli --help

List options:
  --order N       order of the fields of a file line (default 0):
                    0 name, date, size    1 name, size, date
                    2 date, name, size    3 date, size, name
                    4 size, date, name    5 size, name, date
  --fields N      fields of a file line (default 0):
                    0 name, date and size   1 name only
                    2 name and size         3 name and date
  --sep SEP       separator before every field: tab (default), comma,
                  or any other non-empty text without a line break, used as
                  typed
  --ext EXT       list only files whose name ends in .EXT (no dot; letters
                  match without regard to case; * and ? are wildcards); given
                  again, files with any of the extensions
  --exclude NAME  leave out every folder of this name, with everything below
                  it; a path (holding '/', relative to DIR or absolute) leaves
                  out that one folder below DIR (may be given several times)
  --name GLOB     list only files whose name matches one of the patterns (*, ?,
                  [...], as the shell; letters as they are; may be repeated)
  --exclude-name GLOB
                  leave out files whose name matches (may be repeated)
  --min-size SIZE, --max-size SIZE
                  only files of at least / at most SIZE bytes (K, M, G, T:
                  powers of 1024, such as 10M)
  --newer WHEN, --older WHEN
                  only files modified at or after / before WHEN: a local date
                  2026-01-01, a time 2026-01-01 12:30, or 7d for the last 7 days
  --checksum ALG  a last field on every file line: the digest of its content,
                  sha256 (SHA-256) or xxh128 (XXH3-128), in hex as sha256sum
                  and xxhsum -H2 print it; "読取不可" for a file that cannot
                  be read (their count is told on standard error)
  --totals        on every folder line, after the folder: its files and their
                  bytes, then the same with everything below it; a last line
                  "合計" with the list's files and bytes (CSV: four columns
                  and folder rows; JSON: four fields of folders; HTML: the tree)
  --no-hidden     leave out files and folders whose name starts with a dot
  --one-file-system
                  do not enter folders on another file system (mount points)
                  The filters combine; the list's second line names them.
  --sort-files    files of each folder in name order (as folders are ordered)
                  rather than in the order the file system gives
  --encoding ENC  cp932 (default): the list in Shift-JIS, a name's characters
                  without a Shift-JIS form as '?'; utf-8: every name as it is
                  (a byte that is not UTF-8 as U+FFFD), the PDF in embedded
                  subsets of the installed fonts
  -o FILE         write the list to FILE as Shift-JIS text with CR LF line
                  ends (with --encoding utf-8: UTF-8 without BOM, LF line
                  ends); an existing FILE is replaced only when the list is
                  complete. Without -o the list goes to standard output as
                  UTF-8 with LF line ends.
  --format FMT    text (default): the list as above; csv: one row per file
                  (RFC 4180, CR LF) with its folder, name, kind, date as
                  listed, ISO 8601 time and size, in the --encoding (to
                  standard output: UTF-8); json: JSON Lines, one object per
                  folder and file, always UTF-8; html: one self-contained
                  page with the folder tree, search and sorting
  --csv-header L  column names of the CSV: ja (default) or en
  --folder-rows   the CSV gets a row for every folder before its files
  --encoding utf-8-bom
                  with --format csv: UTF-8 with a byte order mark, as
                  spreadsheets need to see UTF-8
  --pdf OUT.pdf   export the list to PDF, with the page options below
  --progress      draw a progress bar on standard error

Pdf options:
  -o OUT.pdf      the PDF file to write (required)
  --encoding ENC  cp932 (default) or utf-8: a UTF-8 file keeps every
                  character, drawn in embedded subsets of the installed fonts
  --progress      draw a progress bar on standard error
  TEXTFILE is a regular file or a pipe of at most 256 MiB (268435456 bytes);
  it is read as the desktop program loads a text file.

Page options (pdf, and list with --pdf; without any, the pages are 596 x 771
points with 50 lines of 12 points, long lines cut at the right margin):
  --paper P          seed (default), a4, a3, b5 (JIS), letter or legal
  --landscape        the paper turned sideways
  --margins MM       all four margins in millimetres (default 11.3)
  --font-size PT     the text's size in points (default 12); the lines per
                     page follow from the paper, the margins and the size
  --lines-per-page N exactly N lines a page, set closer when needed
  --header TEXT      a header line above the text; --footer TEXT a footer
                     line below it. A tab (or \t) splits TEXT into left,
                     centre and right parts (a footer alone is centred); the
                     fields {file}, {folder}, {date}, {page} and {pages} are
                     filled in
  --page-numbers     the footer "{page} / {pages}"
  --wrap             long lines go on in rows indented by one full-width
                     space, nothing cut, broken by Japanese rules
  --embed-fonts      a Shift-JIS list's fonts embedded too (IPAGothic
                     subsets), and no page lists a font that is not embedded


Compare options:
  OLD and NEW are lists saved by quillrow (text in Shift-JIS or UTF-8, CSV,
  JSON Lines; found by their content) or folders, listed on the spot.
  --order N, --fields N, --sep SEP
                  how a text list was made (as given to list); also used to
                  list a folder, with --ext and --exclude
  --moved         report a file of the same name and facts in another folder
                  as moved rather than removed and added
  --format FMT    text (default): counts and the differences by folder;
                  csv: one row per difference; json: JSON Lines, a summary
                  object first
  -o FILE         write the report to FILE (text in the encoding of OLD
                  unless --encoding is given); without -o to standard output
                  as UTF-8
  --progress      draw a progress bar while a folder is listed
  Exit status: 0 no difference, 1 differences, 2 trouble (as diff).

All commands: -- ends the options. An existing output file is replaced only
when the new one is complete, keeping its permissions; a link is written
through, a pipe or device is written directly.

Ctrl+C stops a listing as the stop button does.

Exit status: 0 done, 1 error (message on standard error), 2 usage error,
3 stopped before the list was complete.
)";
}

} // namespace quillrow::cli
