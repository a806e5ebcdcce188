/*
 * Scans a text object token by token: CheckTextObject hands strings to ReadLiteral or ReadHex and
 * holds operands until an operator checks and clears them. Both readers start on the opening
 * delimiter and leave the index just past the closing one, so the scan resumes there. ShownLines
 * runs that check first, then splits the same bytes by line, relying on the form it proved.
 * Violations end in Fail.
 */
#pragma once

// A strict reader of the text objects the canvas writes: one operator per
// line, its operands before it, numbers in plain decimal form, literal strings
// with every delimiter escaped, hexadecimal strings of whole bytes. Returns
// the decoded bytes of every string shown, in order; fails on anything else.

#include "FuzzInput.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::fuzz {

// LineBreaks counts T* operators, so the object has LineBreaks + 1 lines; Strings may be shorter,
// since a line can show nothing.
struct ShownText {
    std::vector<std::string> Strings;
    int LineBreaks = 0;
};

inline bool IsPlainNumber(std::string_view t)
{
    std::size_t i = t.starts_with("-") ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i)
        if (t[i] == '.' && !point)
            point = true;
        else if (std::isdigit(static_cast<unsigned char>(t[i])))
            ++digits;
        else
            return false;
    // At least one digit is needed: "-" and "." fail, "-.5" passes, "5." does not. Testing digits
    // first keeps back() off an empty token.
    return digits > 0 && t.back() != '.';
}

// Lowercase digits give -1 too, so ReadHex refuses them.
inline int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The literal string starting at s[i] == '('; i ends after its ')'.
inline std::string ReadLiteral(std::string_view s, std::size_t& i)
{
    std::string bytes;
    for (++i; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ')') {
            ++i;
            return bytes;
        }
        // Even balanced parentheses must be escaped here, though PDF itself allows them bare.
        if (c == '(' || c == '\r' || c == '\n')
            Fail("unescaped delimiter or line end in a literal string");
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++i == s.size())
            break;
        // The tables pair up by position: 'n' is at index 4 of kFrom, and kTo[4] is the line feed.
        // Octal escapes have no entry and fail.
        static constexpr std::string_view kFrom = "()\\rntbf";
        static constexpr std::string_view kTo = "()\\\r\n\t\b\f";
        const std::size_t k = kFrom.find(s[i]);
        if (k == std::string_view::npos)
            Fail("unknown escape in a literal string");
        bytes += kTo[k];
    }
    Fail("unterminated literal string");
}

inline std::string ReadHex(std::string_view s, std::size_t& i)
{
    std::string bytes;
    // Steps by whole pairs: <4A> ends on the '>', while <4A5> pairs the 5 with '>' and fails as a
    // bad digit.
    for (++i; i + 1 < s.size() && s[i] != '>'; i += 2) {
        const int hi = HexValue(s[i]);
        const int lo = HexValue(s[i + 1]);
        if (hi < 0 || lo < 0)
            Fail("bad hexadecimal string");
        bytes += static_cast<char>(hi * 16 + lo);
    }
    if (i >= s.size() || s[i] != '>')
        Fail("unterminated hexadecimal string");
    ++i;
    return bytes;
}

// Checks one "BT ... ET" object that makes up the whole of s.
inline ShownText CheckTextObject(std::string_view s, bool strictNumbers)
{
    ShownText shown;
    std::vector<std::string> operands;
    bool strings = false;
    // Stays true after ET, so a second BT fails; closed refuses every operator after ET.
    bool open = false;
    bool closed = false;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ') {
            ++i;
        } else if (c == '\n') {
            if (!operands.empty() || strings)
                Fail("operands without an operator");
            ++i;
        } else if (c == '(' || c == '<') {
            shown.Strings.push_back(c == '(' ? ReadLiteral(s, i) : ReadHex(s, i));
            strings = true;
        } else {
            // A token must be followed by a space or line feed, which also makes s[i] readable in
            // the operator check below.
            const std::size_t end = s.find_first_of(" \n", i);
            if (end == std::string_view::npos)
                Fail("content does not end with a line end");
            const std::string token(s.substr(i, end - i));
            i = end;
            if (std::isalpha(static_cast<unsigned char>(token[0])) || token == "T*") {
                const std::size_t numbers = operands.size();
                const bool ok = (token == "BT" && !open && numbers == 0 && !strings) ||
                                (token == "ET" && open && numbers == 0 && !strings) ||
                                (token == "Td" && open && numbers == 2 && !strings) ||
                                (token == "T*" && open && numbers == 0 && !strings) ||
                                (token == "Tj" && open && numbers == 0 && strings);
                if (!ok || closed || s[i] != '\n')
                    Fail("bad operator or operand count: " + token);
                if (token == "BT")
                    open = true;
                if (token == "ET")
                    closed = true;
                if (token == "T*")
                    ++shown.LineBreaks;
                // Strings so far may not outnumber the lines begun: after one T*, a third string
                // fails.
                if (token == "Tj" &&
                    shown.Strings.size() > static_cast<std::size_t>(shown.LineBreaks) + 1)
                    Fail("two strings on one line");
                operands.clear();
                strings = false;
            } else {
                // Without strictNumbers, any token not starting with a letter counts as an
                // operand, so Td checks only how many there are.
                if (strictNumbers && !IsPlainNumber(token))
                    Fail("bad number: " + token);
                operands.push_back(token);
            }
        }
    }
    if (!open || !closed)
        Fail("text object not complete");
    return shown;
}

// The strings shown on each line of a text object checked as above: one
// entry per line, empty where a line break follows nothing shown.
inline std::vector<std::string> ShownLines(std::string_view object, bool strictNumbers)
{
    CheckTextObject(object, strictNumbers);
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    // Splitting at line feeds cannot cut a string, because the check above refused raw ones inside
    // strings.
    for (std::size_t end; (end = object.find('\n', at)) != std::string_view::npos; at = end + 1) {
        const std::string_view op = object.substr(at, end - at);
        std::size_t i = 0;
        if (op == "T*")
            lines.emplace_back();
        else if (op.ends_with(" Tj"))
            lines.back() = op[0] == '(' ? ReadLiteral(op, i) : ReadHex(op, i);
    }
    return lines;
}

} // namespace quillrow::fuzz
