// The list as data (CSV, JSON Lines, the HTML index), written by quillrow-cli
// from a small tree of hostile names: byte for byte as expected, read back
// by Python's csv and json modules, by LibreOffice and by jq, and the HTML
// page used in Debian's chromium.

#include "platform/CodePage.h"
#include "support/Cli.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/TempTree.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quillrow::testing;
using quillrow::platform::Utf8ToCp932;

namespace {

// Every file of the tree has this last-write time: 2026-12-15 12:16:34 UTC.
constexpr std::time_t kTime = 1797336994;
constexpr const char* kIso = "2026-12-15T12:16:34+00:00";
constexpr const char* kDate = "2026/12/15 12:16:34";

// A tool that a test needs but this machine lacks: skipped with a message,
// but a failure under CI, which installs every tool through the project's
// scripts.
#define SKIP_OR_FAIL_WITHOUT(missing)                                                              \
    do {                                                                                           \
        if (!(missing).empty()) {                                                                  \
            if (std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true")          \
                FAIL() << (missing);                                                               \
            GTEST_SKIP() << (missing);                                                             \
        }                                                                                          \
    } while (false)

std::string Missing(const std::string& program)
{
    if (RunCommand("command -v " + program + " >/dev/null 2>&1").status != 0)
        return program + " is not installed";
    return "";
}

class CliFormatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree_.File("R/a,b.txt", "abc", kTime);
        tree_.File("R/q\"x.txt", "", kTime);
        tree_.File("R/line\nbreak", "", kTime);
        tree_.File("R/cr\rname", "", kTime);
        tree_.File("R/tab\tname", "", kTime);
        tree_.File("R/bad\xFF.bin", "xy", kTime);
        tree_.File("R/sub/\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80.txt", "", kTime); // 日本😀.txt
        tree_.File("R/sub/deep/z.md", "z", kTime);
        tree_.Folder("R/empty");
        root_ = tree_ / "R";
    }

    // The list in a format, to a file (with -o) and read back whole.
    std::string List(std::vector<std::string> options, const std::string& name = "out")
    {
        std::vector<std::string> args{"list", root_, "--sort-files", "-o", tree_ / name};
        args.insert(args.end(), options.begin(), options.end());
        const CliResult result = RunCli({.args = args});
        EXPECT_EQ(result.status, 0) << result.err;
        return ReadFile(tree_ / name);
    }

    TempTree tree_;
    std::string root_;
};

// The CSV rows of the tree: names sorted as the list sorts them (by their
// code page 932 text), a name outside the encoding with '?' in code page 932
// and U+FFFD for a byte that is not UTF-8.
std::string CsvRows(const std::string& root, bool utf8, bool folderRows)
{
    const std::string sub = root + "/sub", deep = root + "/sub/deep";
    const std::string file = std::string(",file,") + kDate + "," + kIso + ",";
    std::string rows = root + ",\"a,b.txt\"" + file + "3\r\n" + root + ",bad" +
                       (utf8 ? "\xEF\xBF\xBD" : "?") + ".bin" + file + "2\r\n" + root +
                       ",\"cr\rname\"" + file + "0\r\n" + root + ",\"line\nbreak\"" + file +
                       "0\r\n" + root + ",\"q\"\"x.txt\"" + file + "0\r\n" + root +
                       ",\"tab\tname\"" + file + "0\r\n";
    if (folderRows)
        rows += sub + ",,folder,,,\r\n";
    rows += sub + "," + (utf8 ? "日本😀.txt" : "日本?.txt") + file + "0\r\n";
    if (folderRows)
        rows += deep + ",,folder,,,\r\n";
    rows += deep + ",z.md" + file + "1\r\n";
    return rows;
}

TEST_F(CliFormatsTest, CsvBytesInEachEncoding)
{
    const std::string japanese = "フォルダ,ファイル名,種類,日付,更新日時,ファイルサイズ\r\n";
    const std::string english = "folder,name,kind,date,mtime,size\r\n";
    struct Case {
        std::vector<std::string> Options;
        std::string Expected;
    };
    const Case cases[] = {
        {{"--format", "csv"}, Utf8ToCp932(japanese + CsvRows(root_, true, false))},
        {{"--format", "CSV", "--encoding", "utf-8-bom", "--csv-header", "en", "--folder-rows"},
         "\xEF\xBB\xBF" + english + CsvRows(root_, true, true)},
        {{"--format", "csv", "--encoding", "utf-8", "--csv-header", "en"},
         english + CsvRows(root_, true, false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List(c.Options), c.Expected) << c.Options.back();
    // Code page 932: the name with a character it lacks shows '?' for it,
    // and the byte that is no UTF-8 too.
    const std::string cp932 = List({"--format", "csv"});
    EXPECT_NE(cp932.find(Utf8ToCp932("日本") + "?.txt"), std::string::npos);
    EXPECT_NE(cp932.find("bad?.bin"), std::string::npos);
}

TEST_F(CliFormatsTest, JsonLinesBytes)
{
    const std::string json = List({"--format", "json"});
    const auto newline = json.find('\n');
    ASSERT_NE(newline, std::string::npos);
    EXPECT_TRUE(json.starts_with("{\"kind\":\"list\",\"path\":\"" + root_ + "\",\"made\":\"20"))
        << json.substr(0, newline);
    auto file = [&](const std::string& folder, const std::string& name, const std::string& size,
                    const std::string& extra = "") {
        return "{\"kind\":\"file\",\"path\":\"" + folder + "/" + name + "\",\"name\":\"" + name +
               "\"" + extra + ",\"size\":" + size + ",\"mtime\":\"" + kIso +
               "\",\"mtime_unix\":1797336994,\"date\":\"" + kDate + "\"}\n";
    };
    const std::string bad = "bad\xEF\xBF\xBD.bin";
    const std::string badFile =
        "{\"kind\":\"file\",\"path\":\"" + root_ + "/" + bad + "\",\"path_b64\":\"" +
        RunCommand("printf '%s' " + Quote(root_ + "/bad\xFF.bin") + " | base64 -w0").output +
        "\",\"name\":\"" + bad + "\",\"name_b64\":\"YmFk/y5iaW4=\",\"size\":2,\"mtime\":\"" + kIso +
        "\",\"mtime_unix\":1797336994,\"date\":\"" + kDate + "\"}\n";
    const std::string expected =
        file(root_, "a,b.txt", "3") + badFile + file(root_, "cr\\rname", "0") +
        file(root_, "line\\nbreak", "0") + file(root_, "q\\\"x.txt", "0") +
        file(root_, "tab\\tname", "0") + "{\"kind\":\"folder\",\"path\":\"" + root_ +
        "/sub\",\"name\":\"sub\"}\n" + file(root_ + "/sub", "日本😀.txt", "0") +
        "{\"kind\":\"folder\",\"path\":\"" + root_ + "/sub/deep\",\"name\":\"deep\"}\n" +
        file(root_ + "/sub/deep", "z.md", "1");
    EXPECT_EQ(json.substr(newline + 1), expected);
}

// Python's csv and json modules give back every file's folder, name (raw
// bytes from name_b64 where there is one), size and time.
TEST_F(CliFormatsTest, PythonReadsBackEveryEntry)
{
    List({"--format", "csv"}, "ja.csv");
    List({"--format", "csv", "--encoding", "utf-8-bom", "--csv-header", "en", "--folder-rows"},
         "en.csv");
    List({"--format", "json"}, "list.jsonl");
    const std::string script = R"PY(
import base64, csv, json, sys
def show(folder, name, size, mtime):
    print(repr((folder, name, int(size), mtime)))
kind, path = sys.argv[1], sys.argv[2]
if kind == "json":
    for line in open(path, "rb"):
        o = json.loads(line)
        if o["kind"] != "file":
            continue
        name = base64.b64decode(o["name_b64"]) if "name_b64" in o else o["name"].encode()
        full = base64.b64decode(o["path_b64"]) if "path_b64" in o else o["path"].encode()
        assert full == full.rsplit(b"/", 1)[0] + b"/" + name, full
        show(full.rsplit(b"/", 1)[0], name, o["size"], o["mtime"])
else:
    encoding = "cp932" if kind == "ja" else "utf-8-sig"
    with open(path, newline="", encoding=encoding) as f:
        rows = list(csv.reader(f))
    assert all(len(r) == 6 for r in rows), rows
    for r in rows[1:]:
        if r[2] == "file":
            show(r[0].encode(), r[1].encode(), r[5], r[4])
)PY";
    WriteFile(tree_ / "read.py", script);
    auto read = [&](const std::string& kind, const std::string& file) {
        const CommandResult result = RunCommand("python3 " + Quote(tree_ / "read.py") + " " + kind +
                                                " " + Quote(tree_ / file));
        EXPECT_EQ(result.status, 0) << kind;
        return Lines(result.output);
    };
    auto entry = [&](const std::string& folder, const std::string& name, int size) {
        std::string line =
            "(b'" + folder + "', b'" + name + "', " + std::to_string(size) + ", '" + kIso + "')";
        return line;
    };
    const std::string r = root_, s = root_ + "/sub", d = root_ + "/sub/deep";
    const std::string japanese = "\\xe6\\x97\\xa5\\xe6\\x9c\\xac";
    const std::vector<std::string> raw = {entry(r, "a,b.txt", 3),
                                          entry(r, "bad\\xff.bin", 2),
                                          entry(r, "cr\\rname", 0),
                                          entry(r, "line\\nbreak", 0),
                                          entry(r, "q\"x.txt", 0),
                                          entry(r, "tab\\tname", 0),
                                          entry(s, japanese + "\\xf0\\x9f\\x98\\x80.txt", 0),
                                          entry(d, "z.md", 1)};
    std::vector<std::string> json = raw;
    json[4] = "(b'" + r + "', b'q\"x.txt', 0, '" + kIso + "')";
    EXPECT_EQ(read("json", "list.jsonl"), json);
    std::vector<std::string> utf8 = json;
    utf8[1] = entry(r, "bad\\xef\\xbf\\xbd.bin", 2);
    EXPECT_EQ(read("en", "en.csv"), utf8);
    std::vector<std::string> cp932 = utf8;
    cp932[1] = entry(r, "bad?.bin", 2);
    cp932[6] = entry(s, japanese + "?.txt", 0);
    EXPECT_EQ(read("ja", "ja.csv"), cp932);
}

// jq rebuilds the UTF-8 text list from the JSON Lines, as the README shows.
TEST_F(CliFormatsTest, JqRebuildsTheTextList)
{
    SKIP_OR_FAIL_WITHOUT(Missing("jq"));
    const std::string text = List({"--encoding", "utf-8"}, "list.txt");
    List({"--format", "json"}, "list.jsonl");
    const std::string program =
        R"(if .kind == "list" then "検索指定ディレクトリ： " + .path )"
        R"(elif .kind == "folder" then .path )"
        R"(else "\t" + .name + "\t" + .date + "\t" + (.size | tostring) end | gsub("[\r\n]"; "?"))";
    const CommandResult rebuilt =
        RunCommand("jq -r " + Quote(program) + " " + Quote(tree_ / "list.jsonl"));
    EXPECT_EQ(rebuilt.status, 0);
    EXPECT_EQ(rebuilt.output, text);
}

// LibreOffice opens each CSV with every cell as written: the spreadsheet it
// makes of it holds, cell by cell, what Python's csv module reads. A CR inside
// a cell is compared as LF: a spreadsheet cell holds its line breaks as
// paragraphs, which have one form.
TEST_F(CliFormatsTest, LibreOfficeKeepsEveryCell)
{
    SKIP_OR_FAIL_WITHOUT(Missing("soffice"));
    List({"--format", "csv", "--folder-rows"}, "ja.csv");
    List({"--format", "csv", "--encoding", "utf-8-bom", "--csv-header", "en"}, "en.csv");
    const std::string compare = R"PY(
import csv, sys, zipfile
import xml.etree.ElementTree as ET
T = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
X = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"
def text(node):
    out = node.text or ""
    for child in node:
        if child.tag == X + "tab":
            out += "\t"
        elif child.tag == X + "s":
            out += " " * int(child.get(X + "c", "1"))
        elif child.tag == X + "line-break":
            out += "\n"
        else:
            out += text(child)
        out += child.tail or ""
    return out
def cells(row):
    out = []
    for cell in row.iter(T + "table-cell"):
        value = "\n".join(text(p) for p in cell.findall(X + "p"))
        out += [value] * int(cell.get(T + "number-columns-repeated", "1"))
    while out and out[-1] == "":
        out.pop()
    return out
sheet = ET.fromstring(zipfile.ZipFile(sys.argv[3]).read("content.xml"))
got = [cells(r) for r in sheet.iter(T + "table-row")]
got = [r for r in got if r]
want = [[c.replace("\r", "\n") for c in r] for r in
        csv.reader(open(sys.argv[1], newline="", encoding=sys.argv[2]))]
want = [r[:max([i + 1 for i, c in enumerate(r) if c] or [0])] for r in want]
print(len(want), want == got)
if want != got:
    print(want, got, sep="\n")
)PY";
    WriteFile(tree_ / "compare.py", compare);
    // Character sets as LibreOffice numbers them: 64 code page 932, 76 UTF-8.
    struct Case {
        std::string File, Charset, PythonEncoding, Expected;
    };
    const Case cases[] = {{"ja", "64", "cp932", "11 True\n"},
                          {"en", "76", "utf-8-sig", "9 True\n"}};
    const std::string profile = "-env:UserInstallation=file://" + tree_ / "lo-profile";
    for (const Case& c : cases) {
        // Every column read as text, as a user picks on import, so that
        // dates and sizes are compared as the cells' texts.
        const std::string in = "CSV:44,34," + c.Charset + ",1,1/2/2/2/3/2/4/2/5/2/6/2";
        const CommandResult toSheet =
            RunCommand("cd " + Quote(tree_.Root()) + " && timeout 300 soffice --headless " +
                       profile + " --infilter=" + Quote(in) + " --convert-to ods --outdir sheet " +
                       c.File + ".csv >/dev/null 2>&1");
        ASSERT_EQ(toSheet.status, 0) << c.File;
        const CommandResult same = RunCommand(
            "python3 " + Quote(tree_ / "compare.py") + " " + Quote(tree_ / (c.File + ".csv")) +
            " " + c.PythonEncoding + " " + Quote(tree_ / ("sheet/" + c.File + ".ods")) + " 2>&1");
        EXPECT_EQ(same.output, c.Expected) << c.File;
    }
}

std::string BrowserMissing()
{
    const std::string dir = QUILLROW_BROWSER_DIR;
    if (!std::filesystem::exists(dir + "/node_modules/puppeteer-core/package.json"))
        return "puppeteer-core is not installed in tools/browser";
    if (std::string node = Missing("node"); !node.empty())
        return node;
    return Missing("chromium");
}

// The HTML index in headless chromium: the tree, the start folder's files,
// the keyboard, searches, a sort by size, and no request beyond the page.
// Searches ignore case: ASCII queries go through the names' bytes, others
// through the decoded names.
TEST_F(CliFormatsTest, HtmlIndexWorksInChromium)
{
    SKIP_OR_FAIL_WITHOUT(BrowserMissing());
    List({"--format", "html"}, "index.html");
    const CommandResult run =
        RunCommand("node " + Quote(std::string(QUILLROW_BROWSER_DIR) + "/check-index.mjs") + " " +
                   Quote(tree_ / "index.html") + " . A,B 日本 😀 .MD Z");
    ASSERT_EQ(run.status, 0);
    const std::string& report = run.output;
    auto has = [&](const std::string& part) {
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n in " << report;
    };
    has("\"requests\":[],\"errors\":[]");
    has("\"title\":\"" + root_ + "\"");
    has("\"tree\":[[\"▾\",\"" + root_ + "\",\"6 件\"],[\"▸\",\"sub\",\"1 件\"]]");
    has("\"folderRows\":[[\"a,b.txt\",\"" + std::string(kDate) + "\",\"3 bytes\"],[\"bad�.bin\"");
    has("[\"line␊break\",");
    has("[\"cr␍name\",");
    has("\"keyboardStatus\":\"" + root_ + "/sub — 1 件\"");
    has("\"keyboardTree\":[[\"▾\",\"" + root_ +
        "\",\"6 件\"],[\"▾\",\"sub\",\"1 件\"],[\"\",\"deep\","
        "\"1 件\"]]");
    has("\"searchStatus\":\"「.」を含む名前: 5 件\"");
    has("\"sortState\":\"descending\",\"sortedRows\":[[\"a,b.txt\",\"" + root_ + "\",\"" + kDate +
        "\",\"3 bytes\"],[\"bad�.bin\",\"" + root_ + "\",\"" + kDate + "\",\"2 bytes\"],[\"z.md\"");
    has("\"searches\":[[\"A,B\",\"「A,B」を含む名前: 1 件\"],"
        "[\"日本\",\"「日本」を含む名前: 1 件\"],[\"😀\",\"「😀」を含む名前: 1 件\"],"
        "[\".MD\",\"「.MD」を含む名前: 1 件\"],[\"Z\",\"「Z」を含む名前: 1 件\"]]");
}

// A name with a character whose lower case is ASCII (the Kelvin sign folds to
// "k") is found by an ASCII query, as the decoded names folded would find it.
// Enough names, alike but not too alike, to be carried compressed in more
// than one piece, unlike the small tree's.
TEST_F(CliFormatsTest, HtmlIndexSearchFoldsLikeText)
{
    SKIP_OR_FAIL_WITHOUT(BrowserMissing());
    TempTree kelvin;
    kelvin.File("K/\xE2\x84\xAA-degrees.txt", "", kTime);
    std::uint64_t noise = 1;
    for (int i = 0; i < 6000; ++i) {
        noise = noise * 6364136223846793005u + 1442695040888963407u;
        kelvin.File("K/plain-" + std::to_string(noise >> 4) + ".txt", "", kTime);
    }
    const std::string page = kelvin / "index.html";
    ASSERT_EQ(RunCli({.args = {"list", kelvin / "K", "--format", "html", "-o", page}}).status, 0);
    const std::string html = ReadFile(page);
    const std::size_t names = html.find("id=\"qr-names\"");
    ASSERT_NE(names, std::string::npos);
    EXPECT_EQ(html.compare(html.find("data-packing", names), 19, "data-packing=\"zlib\""), 0);
    EXPECT_LT(html.find("--><!--", names), html.find("</div>", names));
    const CommandResult run =
        RunCommand("node " + Quote(std::string(QUILLROW_BROWSER_DIR) + "/check-index.mjs") + " " +
                   Quote(page) + " . k");
    ASSERT_EQ(run.status, 0);
    for (const std::string& part :
         {"\"folderStatus\":\"" + std::string(kelvin / "K") + " — 6001 件\"",
          std::string("\"searches\":[[\"k\",\"「k」を含む名前: 1 件\"]]")})
        EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n in " << run.output;
}

// With no format asked, or the text format, the list is the text list.
TEST_F(CliFormatsTest, TextFormatIsTheTextList)
{
    for (const std::string encoding : {"cp932", "utf-8"}) {
        const std::string plain = List({"--encoding", encoding}, "plain.txt");
        EXPECT_EQ(List({"--encoding", encoding, "--format", "text"}, "text.txt"), plain);
        const CliResult out = RunCli({.args = {"list", root_, "--format", "TEXT"}});
        EXPECT_EQ(out.out, RunCli({.args = {"list", root_}}).out);
    }
}

// A data format on standard output is UTF-8 whatever the list's encoding,
// as the text list is; a failed run leaves an existing list file as it was.
TEST_F(CliFormatsTest, StandardOutputAndFailures)
{
    const CliResult csv =
        RunCli({.args = {"list", root_, "--sort-files", "--format", "csv", "--csv-header", "en"}});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out, "folder,name,kind,date,mtime,size\r\n" + CsvRows(root_, true, false));

    WriteFile(tree_ / "old.csv", "old");
    const CliResult missing =
        RunCli({.args = {"list", tree_ / "nowhere", "--format", "csv", "-o", tree_ / "old.csv"}});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(tree_ / "nowhere"), std::string::npos) << missing.err;
    EXPECT_EQ(ReadFile(tree_ / "old.csv"), "old");
}

} // namespace
