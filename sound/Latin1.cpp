#include "sound/Latin1.h"

namespace {

void AppendUtf8(std::string& out, unsigned char code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsControl(unsigned char code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace

std::string BlankControlBytes(std::string_view text)
{
    std::string shown(text.size(), ' ');
    for (std::size_t i = 0; i < text.size(); ++i) shown[i] = ShownChar(static_cast<std::uint8_t>(text[i]));
    return shown;
}

void AppendLatin1AsUtf8(std::string& out, std::string_view latin1)
{
    for (const char c : latin1) AppendUtf8(out, static_cast<unsigned char>(c));
}

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size() * 2);
    AppendLatin1AsUtf8(out, latin1);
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

std::string PrintablePath(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            AppendHexEscape(out, code);
        } else {
            out += c;
        }
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::uint32_t code = lead & (0x7Fu >> length);
        std::size_t used = 1;
        while (used < length && i + used < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + used]) & 0xC0) == 0x80) {
            code = code << 6 | (static_cast<unsigned char>(utf8[i + used]) & 0x3F);
            ++used;
        }
        const bool whole = length > 1 && used == length;
        out += whole && code >= 0x80 && code <= 0xFF ? static_cast<char>(code) : '?';
        i += used;
    }
    return out;
}
