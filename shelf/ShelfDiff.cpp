#include "shelf/ShelfDiff.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <optional>

#include "lists/PatchList.h"
#include "shelf/ShelfFile.h"
#include "sound/ToneParameterTable.h"
#include "sound/ToneRecord.h"
#include "viewer/SemanticVocabulary.h"
#include "viewer/ToneView.h"

namespace {

struct Side {
    const FileImage& image;
    SoundFileKind kind;

    std::optional<ToneSlot> HeldTone(int n) const
    {
        if (n > ShelfToneCount(kind)) return std::nullopt;
        ToneSlot slot = ReadToneSlot(image, ShelfToneAddress(kind, n));
        if (IsEmptySlot(slot)) return std::nullopt;
        return slot;
    }

    // The panel as it shows tone n with partial p (0..3). The semantic words
    // are no part of the comparison, so no vocabulary is needed.
    ToneView View(int n, int partial) const
    {
        static const SemanticVocabulary kNoWords;
        return BuildToneView(image, {kind, KindData(kind).dataOffset, n, partial}, kNoWords);
    }
};

std::string Text(const ToneView& view, std::string_view field) { return view.Field(field).text.value_or(""); }

// The four flags as the sheet shows them; out of range, all four fields
// read "ERR", which is said once.
std::string MuteText(const ToneView& view)
{
    if (view.Field("Mute1").color == FieldColor::Red) return Text(view, "Mute1");
    std::string text;
    for (std::string_view name : {"Mute1", "Mute2", "Mute3", "Mute4"}) {
        if (!text.empty()) text += ' ';
        text += Text(view, name);
    }
    return text;
}

ParamChange RawChange(int partial, int place, std::uint8_t from, std::uint8_t to)
{
    return {partial, place, "byte " + std::to_string(place), std::to_string(from), std::to_string(to), from, to};
}

void CommonChanges(const Side& a, const Side& b, int n, const ToneSlot& x, const ToneSlot& y,
                   std::vector<ParamChange>& changes)
{
    // A name whose shown text differs is told by the tone's own line; bytes
    // the panel cuts off after a code 0 are not, so they are listed raw.
    if (ShownToneNameView(x) == ShownToneNameView(y)) {
        for (int i = 0; i < kToneNameSize; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (x[k] != y[k]) changes.push_back(RawChange(0, i, x[k], y[k]));
        }
    }
    if (std::equal(x.begin() + kStructure12, x.begin() + kCommonSize, y.begin() + kStructure12)) return;

    const ToneView viewA = a.View(n, 0);
    const ToneView viewB = b.View(n, 0);
    const auto& rows = CommonRows();
    const struct {
        int place;
        std::string caption;
        std::string from;
        std::string to;
    } fields[] = {
        {kStructure12, std::string(rows[0].caption) + " 1/2", Text(viewA, "PaS1"), Text(viewB, "PaS1")},
        {kStructure34, std::string(rows[1].caption) + " 3/4", Text(viewA, "PaS2"), Text(viewB, "PaS2")},
        {kPartialMute, std::string(rows[2].caption), MuteText(viewA), MuteText(viewB)},
        {kEnvMode, std::string(rows[3].caption), Text(viewA, "EMode"), Text(viewB, "EMode")},
    };
    for (const auto& field : fields) {
        const auto k = static_cast<std::size_t>(field.place);
        if (x[k] != y[k]) changes.push_back({0, field.place, field.caption, field.from, field.to, x[k], y[k]});
    }
}

// Where each partial place's field stands in a view: two libraries that
// differ everywhere make hundreds of thousands of changes, and a search by
// name for each would cost more than the rest of the comparison.
const std::array<std::size_t, kPartialPlaces>& PartialFieldIndexes()
{
    static const auto indexes = [] {
        std::array<std::size_t, kPartialPlaces> table{};
        const auto& names = ToneViewFieldNames();
        for (int place = 0; place < kPartialPlaces; ++place) {
            const auto it = std::find(names.begin(), names.end(), PartialFieldName(place));
            table[static_cast<std::size_t>(place)] = static_cast<std::size_t>(it - names.begin());
        }
        return table;
    }();
    return indexes;
}

void PartialChanges(const Side& a, const Side& b, int n, int partial, const ToneSlot& x, const ToneSlot& y,
                    std::vector<ParamChange>& changes)
{
    const auto start = static_cast<std::size_t>(PartialBlockStart(partial));
    if (std::equal(x.begin() + start, x.begin() + start + kPartialSize, y.begin() + start)) return;

    const ToneView viewA = a.View(n, partial);
    const ToneView viewB = b.View(n, partial);
    for (const ParamRow& row : PartialRows()) {
        const std::uint8_t from = x[start + static_cast<std::size_t>(row.place)];
        const std::uint8_t to = y[start + static_cast<std::size_t>(row.place)];
        if (from == to) continue;
        if (!row.Tested()) {
            changes.push_back(RawChange(partial + 1, row.place, from, to));
            continue;
        }
        const std::size_t field = PartialFieldIndexes()[static_cast<std::size_t>(row.place)];
        changes.push_back({partial + 1, row.place, std::string(row.caption), viewA.fields[field].text.value_or(""),
                           viewB.fields[field].text.value_or(""), from, to});
    }
}

}  // namespace

std::string ChangeLine(const ParamChange& change)
{
    if (change.from != change.to) return change.caption + "  " + change.from + " -> " + change.to;
    return change.caption + "  " + change.from + " (" + std::to_string(change.fromByte) + ") -> " + change.to + " (" +
           std::to_string(change.toByte) + ")";
}

ShelfDiff DiffFiles(const FileImage& imageA, SoundFileKind kindA, const FileImage& imageB, SoundFileKind kindB)
{
    std::vector<ToneChange> tones;
    ShelfDiff diff = DiffFiles(imageA, kindA, imageB, kindB, [&tones](const ToneChange& tone) { tones.push_back(tone); });
    diff.tones = std::move(tones);
    return diff;
}

ShelfDiff DiffFiles(const FileImage& imageA, SoundFileKind kindA, const FileImage& imageB, SoundFileKind kindB,
                    const std::function<void(const ToneChange&)>& tone)
{
    const Side a{imageA, kindA};
    const Side b{imageB, kindB};
    ShelfDiff diff;

    const int tones = std::max(ShelfToneCount(kindA), ShelfToneCount(kindB));
    ToneChange change;  // one for every tone, so its room is made once
    for (int n = 1; n <= tones; ++n) {
        const auto x = a.HeldTone(n);
        const auto y = b.HeldTone(n);
        if (x && !y) diff.onlyA.push_back({false, n, ShownToneName(*x)});
        if (y && !x) diff.onlyB.push_back({false, n, ShownToneName(*y)});
        if (!x || !y || std::equal(x->begin(), x->begin() + kToneRecordSize, y->begin())) continue;

        change.tone = n;
        change.nameA = ShownToneName(*x);
        change.nameB = ShownToneName(*y);
        change.changes.clear();
        // At most one change per differing byte: room for all of them at once.
        change.changes.reserve(static_cast<std::size_t>(
            std::inner_product(x->begin(), x->begin() + kToneRecordSize, y->begin(), 0, std::plus<>(), std::not_equal_to<>())));
        CommonChanges(a, b, n, *x, *y, change.changes);
        for (int p = 0; p < kPartialCount; ++p) PartialChanges(a, b, n, p, *x, *y, change.changes);
        ++diff.differingTones;
        tone(change);
    }

    std::array<std::string, kPatchCount> none{};
    const auto patchesA = PatchAreaOffset(kindA) ? ReadPatchNames(imageA, kindA) : none;
    const auto patchesB = PatchAreaOffset(kindB) ? ReadPatchNames(imageB, kindB) : none;
    for (int j = 0; j < kPatchCount; ++j) {
        const std::string x = ShownPatchName(patchesA[static_cast<std::size_t>(j)]);
        const std::string y = ShownPatchName(patchesB[static_cast<std::size_t>(j)]);
        if (!x.empty() && y.empty()) diff.onlyA.push_back({true, j, x});
        if (!y.empty() && x.empty()) diff.onlyB.push_back({true, j, y});
        if (!x.empty() && !y.empty() && x != y) diff.patches.push_back({j, x, y});
    }
    return diff;
}
