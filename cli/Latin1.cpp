/*
 * Turns Latin-1 bytes into UTF-8 one at a time, either as they stand or with control codes spelled
 * out as visible hex escapes.
 */
#include "cli/Latin1.h"

namespace {

void AppendUtf8(std::string& out, unsigned char code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else {
        // Codes from 0x80 split into the top two bits and the low six: 0xE9 becomes 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsControl(unsigned char code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    // Two bytes is the most AppendUtf8 adds per input byte, so the string never has to grow.
    out.reserve(latin1.size() * 2);
    for (const char c : latin1) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string Latin1ToPrintableUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size() * 2);
    for (const char c : latin1) {
        const auto code = static_cast<unsigned char>(c);
        if (IsControl(code)) {
            AppendHexEscape(out, code);
        } else {
            AppendUtf8(out, code);
        }
    }
    return out;
}

void AppendHexEscape(std::string& out, unsigned char code)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[code >> 4];
    out += kHex[code & 0xF];
}
