#include "cli/SavedText.h"

#include "sound/Latin1.h"

std::string SavedTextBytes(std::string_view latin1Text, std::string_view fileName)
{
    const std::string name = BlankControlBytes(fileName);
    const std::string latin1Name = Utf8ToLatin1(name);
    // The name fits when the rule would write it in Latin-1 as it stands.
    if (TextFileBytes(name) == latin1Name) return std::string(latin1Text);

    std::string text = Latin1ToUtf8(latin1Text);
    // The first line's own words are plain ASCII, so the name is found as it was put in.
    const std::string shown = Latin1ToUtf8(latin1Name);
    const std::size_t lineEnd = text.find('\n');
    if (const std::size_t at = text.find(shown); at != std::string::npos && at < lineEnd)
        text.replace(at, shown.size(), name);
    return TextFileBytes(text);
}
