#include "viewer/PanelLayout.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "sound/ToneParameterTable.h"
#include "viewer/ToneView.h"

// Every face of the viewer builds its grid from this table alone, so a place
// left out or set twice would vanish from, or repeat in, every one of them.
TEST(ParameterGrid, HoldsEachShownPartialPlaceOnceAndLeavesTheCheckingSumCellFree)
{
    std::map<std::string, int> seen;
    for (int row = 0; row < kParameterGridRows; ++row) {
        for (int column = 0; column < kParameterGridColumns; ++column) {
            const int place = kParameterGrid[row][column];
            if (place < 0) continue;
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const std::string_view name = PartialFieldName(place);
            EXPECT_FALSE(name.empty()) << "place " << place << " has no field";
            ++seen[std::string(name)];
        }
    }
    std::size_t shown = 0;
    for (int place = 0; place < kPartialPlaces; ++place) {
        const std::string_view name = PartialFieldName(place);
        if (name.empty()) continue;
        ++shown;
        EXPECT_EQ(seen[std::string(name)], 1) << name;
    }
    EXPECT_EQ(seen.size(), shown);
    EXPECT_EQ(kParameterGrid[kCheckingSumRow][kCheckingSumColumn], -1);
}
