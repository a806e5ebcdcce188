#include "cli/CliOptions.h"

#include "platform/CodePage.h"

#include <charconv>

namespace quillrow::cli {
namespace {

int ParseChoice(const std::string& option, const std::string& value, int last)
{
    int number = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 0 || number > last)
        throw UsageError(option + " takes a number from 0 to " + std::to_string(last) + ", not '" +
                         value + "'");
    return number;
}

void SetSeparator(listing::ListingOptions& options, const std::string& value)
{
    if (value == "tab") {
        options.Separator = listing::SeparatorKind::Tab;
    } else if (value == "comma") {
        options.Separator = listing::SeparatorKind::Comma;
    } else if (value.empty()) {
        throw UsageError("--sep needs a separator text");
    } else {
        options.Separator = listing::SeparatorKind::Custom;
        options.CustomSeparator = platform::Utf8ToCp932(value);
    }
}

// Walks the arguments; an option's value may follow it or be joined by '='.
class ArgCursor {
public:
    explicit ArgCursor(const std::vector<std::string>& args) : args_(args) {}

    bool Done() const { return index_ >= args_.size(); }
    const std::string& Next() { return args_[index_++]; }

    std::string ValueFor(const std::string& option, const std::optional<std::string>& joined)
    {
        if (joined)
            return *joined;
        if (Done())
            throw UsageError(option + " needs a value");
        return Next();
    }

private:
    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
};

bool ApplyListOption(CliOptions& cli, const std::string& option,
                     const std::optional<std::string>& joined, ArgCursor& cursor)
{
    auto& listing = cli.Listing;
    if (option == "--order") {
        listing.Order = static_cast<listing::ListOrder>(
            ParseChoice(option, cursor.ValueFor(option, joined), 5));
    } else if (option == "--fields") {
        listing.Fields = static_cast<listing::ListFields>(
            ParseChoice(option, cursor.ValueFor(option, joined), 3));
    } else if (option == "--sep") {
        SetSeparator(listing, cursor.ValueFor(option, joined));
    } else if (option == "--ext") {
        listing.FilterByExtension = true;
        listing.Extension = platform::Utf8ToCp932(cursor.ValueFor(option, joined));
    } else if (option == "--exclude") {
        cli.Excluded.push_back(cursor.ValueFor(option, joined));
    } else if (option == "-o" || option == "--output") {
        cli.OutputPath = cursor.ValueFor(option, joined);
    } else if (option == "--pdf") {
        cli.PdfPath = cursor.ValueFor(option, joined);
    } else if (option == "--progress" && !joined) {
        cli.Progress = true;
    } else {
        return false;
    }
    return true;
}

CliOptions ParseList(ArgCursor& cursor)
{
    CliOptions cli;
    cli.Action = Command::List;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    while (!cursor.Done()) {
        const std::string& arg = cursor.Next();
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            cli.Action = Command::Help;
            return cli;
        }
        std::string option = arg;
        std::optional<std::string> joined;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            option = arg.substr(0, eq);
            joined = arg.substr(eq + 1);
        }
        if (!ApplyListOption(cli, option, joined, cursor))
            throw UsageError("unknown option '" + arg + "'");
    }
    if (positional.size() != 1)
        throw UsageError(positional.empty()
                             ? "list needs a folder"
                             : "list takes one folder, not " + std::to_string(positional.size()));
    cli.Folder = positional.front();
    return cli;
}

} // namespace

CliOptions ParseCommandLine(const std::vector<std::string>& args)
{
    ArgCursor cursor(args);
    if (cursor.Done())
        throw UsageError("no command given");
    const std::string& command = cursor.Next();
    if (command == "--help" || command == "-h" || command == "help")
        return CliOptions{};
    if (command == "list")
        return ParseList(cursor);
    if (command == "pdf") {
        CliOptions cli;
        cli.Action = Command::Pdf;
        return cli;
    }
    throw UsageError("unknown command '" + command + "'");
}

const char* HelpText()
{
    return R"(Usage:
  quillrow-cli list DIR [options]   directory list of the folder tree DIR
  quillrow-cli pdf TEXTFILE -o OUT.pdf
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
                  or any other non-empty text, used as typed
  --ext EXT       list only files whose name ends in .EXT (no dot; letters
                  match without regard to case; * and ? are wildcards)
  --exclude NAME  leave out every folder of this name, with everything below
                  it (may be given several times)
  -o FILE         write the list to FILE as Shift-JIS text with CR LF line
                  ends; an existing FILE is replaced only when the list is
                  complete. Without -o the list goes to standard output as
                  UTF-8 with LF line ends.
  --pdf OUT.pdf   export the list to PDF
  --progress      draw a progress bar on standard error

Ctrl+C stops a listing as the stop button does.

Exit status: 0 done, 1 error (message on standard error), 2 usage error,
3 stopped before the list was complete.
)";
}

} // namespace quillrow::cli
