#include <gtest/gtest.h>

#include "lists/PatchList.h"

TEST(PatchListReason, OnlyALibraryAndADumpReadByAddressWithoutPatchesGiveNoList)
{
    SysexIntegrity noPatchesByAddress;
    noPatchesByAddress.readBy = SysexReadBy::Address;
    SysexIntegrity withPatches = noPatchesByAddress;
    withPatches.patches = 1;
    const SysexIntegrity noPatchesAsItStands;  // its patch area is listed as it stands, as always

    struct Case {
        SoundFileKind kind;
        const SysexIntegrity* integrity;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {SoundFileKind::Library, nullptr, kNoPatchesMessage},
        {SoundFileKind::SynthWorksBank, nullptr, std::nullopt},
        {SoundFileKind::SysExBank, nullptr, std::nullopt},
        {SoundFileKind::SysExBank, &noPatchesByAddress, kNoSysexPatchesMessage},
        {SoundFileKind::SysExBank, &withPatches, std::nullopt},
        {SoundFileKind::SysExBank, &noPatchesAsItStands, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NoPatchListReason(c.kind, c.integrity), c.reason);
}
