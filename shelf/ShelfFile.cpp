#include "shelf/ShelfFile.h"

#include "sound/SoundFileLoad.h"
#include "viewer/ToneView.h"

std::optional<std::string> LoadShelfFile(const std::string& path, SoundFileKind kind, FileImage& image)
{
    return LoadSoundFile(path, kind, image).error;
}

std::int64_t ShelfToneAddress(SoundFileKind kind, std::int64_t toneNumber)
{
    return DisplayToneAddress({kind, KindData(kind).dataOffset, toneNumber, 0});
}

int ShelfToneCount(SoundFileKind kind) { return KindData(kind).toneCount; }

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace

std::string_view ShownToneNameView(const ToneSlot& slot)
{
    const std::string_view name(reinterpret_cast<const char*>(slot.data()), kToneNameSize);
    return WithoutTrailingBlanks(name.substr(0, name.find('\0')));
}

std::string ShownPatchName(std::string_view listName) { return std::string(WithoutTrailingBlanks(listName)); }
