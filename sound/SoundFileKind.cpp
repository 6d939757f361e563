#include "sound/SoundFileKind.h"

#include "io/FileRead.h"

#include <array>
#include <cctype>

namespace {

// The SysEx bank: 1153 bytes of other messages in front of the patch memory,
// tone 1's message at 6178 (its data 8 bytes later), one 266-byte message a tone.
constexpr std::array<SoundFileKindData, 5> kKinds{{
    {SoundFileKind::None, "", "", 0, 0, 256, std::nullopt, 0, "", "", "", "", "", ""},
    {SoundFileKind::Library, "SynthWorks library", "lib", 1000, 0, 256, std::nullopt, 256000, "SynthWorks",
     "SynthWorks library files|*.lib", "Library name:", "Check library for errors", "Library ",
     "SynthWorks library cannot contain more than 1000 sounds!"},
    {SoundFileKind::SynthWorksBank, "SynthWorks sound bank", "snd", 64, 9220, 256, 1049, 25604, "SynthWorks",
     "SynthWorks sound bank files|*.snd", "Bank name:", "Check bank  for errors", "Sound bank ",
     "SynthWorks sound bank cannot contain more than 64 sounds!"},
    {SoundFileKind::CagedArtsBank, "Caged Art's sound bank", "d10", 64, 0, 256, 24597, 29461, "CagedArts",
     "Caged Art's sound bank files|*.d10", "Bank name:", "Check bank  for errors", "Sound bank ",
     "CagedArts sound bank cannot contain more than 64 sounds!"},
    {SoundFileKind::SysExBank, "SysEx sound bank", "syx", 64, 6186, 266, 1153, 6178 + 64 * 266, "",
     "SysEx sound bank files|*.syx *.mid", "Bank name:", "Check bank  for errors", "Sound bank ",
     "SysEx sound bank cannot contain more than 64 sounds!", "mid"},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

const SoundFileKindData& KindData(SoundFileKind kind)
{
    const int index = static_cast<int>(kind);
    return (index >= 1 && index <= 4) ? kKinds[static_cast<std::size_t>(index)] : kKinds[0];
}

std::optional<SoundFileKind> KindFromNumber(int number)
{
    if (number < 0 || number > 4) return std::nullopt;
    return static_cast<SoundFileKind>(number);
}

std::optional<SoundFileKind> KindFromExtensionWord(std::string_view word)
{
    for (std::size_t i = 1; i < kKinds.size(); ++i) {
        if (EqualsIgnoringCase(word, kKinds[i].extension)) return kKinds[i].kind;
        if (!kKinds[i].otherExtension.empty() && EqualsIgnoringCase(word, kKinds[i].otherExtension))
            return kKinds[i].kind;
    }
    return std::nullopt;
}

std::optional<SoundFileKind> KindFromExtension(std::string_view path)
{
    const std::string_view name = FileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return KindFromExtensionWord(name.substr(dot + 1));
}
