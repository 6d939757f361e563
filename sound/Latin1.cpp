#include "sound/Latin1.h"

#include <optional>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "sound/HexDigits.h"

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

// C0, DEL and C1: codes a terminal obeys rather than shows. U+009B alone
// opens a control sequence on many terminals, as ESC [ does.
bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// The length of the well-formed UTF-8 sequence `text` starts with, and its
// code point; length 0 for a byte that starts none (a stray continuation
// byte, an overlong form, a surrogate, a cut-off sequence).
std::pair<std::size_t, std::uint32_t> Utf8Sequence(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {1, lead};
    const std::size_t length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() < length) return {0, 0};
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        code = code << 6 | (next & 0x3F);
    }
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return {0, 0};
    return {length, code};
}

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
    for (const char c : latin1) AppendPrintableUtf8(out, static_cast<unsigned char>(c));
    return out;
}

void AppendPrintableUtf8(std::string& out, unsigned char code)
{
    if (IsControl(code)) {
        AppendHexEscape(out, code);
    } else {
        AppendUtf8(out, code);
    }
}

void AppendHexEscape(std::string& out, unsigned char code)
{
    out += "\\x" + HexByte(code);
}

std::string PrintablePath(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    while (!path.empty()) {
        const auto [length, code] = Utf8Sequence(path);
        if (length == 0 || IsControl(code)) {
            for (std::size_t i = 0; i < std::max<std::size_t>(length, 1); ++i) {
                AppendHexEscape(out, static_cast<unsigned char>(path[i]));
            }
            path.remove_prefix(std::max<std::size_t>(length, 1));
        } else {
            out += path.substr(0, length);
            path.remove_prefix(length);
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

namespace {

// One step through UTF-8 as Utf8ToLatin1 takes it: how many bytes, and the
// character, or nothing for bytes that are no well-formed character.
struct Utf8Step {
    std::size_t used;
    std::optional<std::uint32_t> code;
};

Utf8Step StepUtf8(std::string_view utf8, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) return {1, lead};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::uint32_t code = lead & (0x7Fu >> length);
    std::size_t used = 1;
    while (used < length && i + used < utf8.size() && (static_cast<unsigned char>(utf8[i + used]) & 0xC0) == 0x80) {
        code = code << 6 | (static_cast<unsigned char>(utf8[i + used]) & 0x3F);
        ++used;
    }
    if (length > 1 && used == length && code >= 0x80) return {used, code};
    return {used, std::nullopt};
}

}  // namespace

std::string TextFileBytes(std::string_view utf8)
{
    bool fits = true;
    for (std::size_t i = 0; i < utf8.size() && fits;) {
        const Utf8Step step = StepUtf8(utf8, i);
        if (step.code && *step.code > 0xFF) fits = false;
        i += step.used;
    }
    if (fits) return Utf8ToLatin1(utf8);

    std::string out = "\xEF\xBB\xBF";
    out.reserve(utf8.size() + 3);
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Step step = StepUtf8(utf8, i);
        if (step.code)
            out.append(utf8.substr(i, step.used));
        else
            out += '?';  // as the Latin-1 form writes it
        i += step.used;
    }
    return out;
}
