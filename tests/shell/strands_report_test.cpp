/*
 * Compares the JSON report on the strands with the structure held in the strand globals. One test
 * builds a structure, works out counts and bounds on its own from the boxes and releases it; the
 * other expects an empty report when nothing is built.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "effects/strands/strands.h"
#include "shell/json_writer.h"
#include "shell/strands_report.h"
#include "support/strands_support.h"

namespace {
// reportStrands adds a member to an object that is already open, so the object is opened and
// closed around it here and the member is taken out after parsing.
nlohmann::json strandsReport() {
    JsonWriter json;
    json.beginObject();
    reportStrands(json);
    json.endObject();
    return nlohmann::json::parse(json.text())["strands"];
}

// A vector as the report writes it, read back through the same float printing.
nlohmann::json jsonOf(const Vec3& v) {
    JsonWriter json;
    json.value(v);
    return nlohmann::json::parse(json.text());
}
}  // namespace

TEST(StrandsReport, DescribesTheBuiltStructure) {
    buildStrandsForTest(99u, true, 160.0f);
    const nlohmann::json report = strandsReport();

    nlohmann::json counts = nlohmann::json::array(), outlines = nlohmann::json::array();
    int total = 0;
    // Starting from a real corner avoids made-up limits, but needs a first strand with at least
    // one box.
    Vec3 low = strands[0]->boxes[0]->corners[0], high = low;
    for (int i = 0; i < strandCount; ++i) {
        const int n = int(strands[i]->boxes.size());
        counts.push_back(n);
        outlines.push_back(strands[i]->outline);
        total += n;
        for (const Box* box : strands[i]->boxes)
            for (const Vec3& c : box->corners) {
                low = Vec3(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
                high = Vec3(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
            }
    }
    EXPECT_EQ(report["strandCount"], 8);
    EXPECT_EQ(report["pathPointCount"], strandBuildInfo.pathPointCount);
    EXPECT_EQ(report["contrastColours"], strandBuildInfo.contrastColours);
    EXPECT_EQ(report["taperOn"], taperOn);
    EXPECT_EQ(report["outlinesAllowed"], strandBuildInfo.outlinesAllowed);
    EXPECT_EQ(report["boxCounts"], counts);
    EXPECT_EQ(report["outline"], outlines);
    EXPECT_EQ(report["totalBoxes"], total);
    EXPECT_EQ(report["boundingBox"]["min"], jsonOf(low));
    EXPECT_EQ(report["boundingBox"]["max"], jsonOf(high));
    // The strands are global, and the test of the empty report needs them gone.
    releaseStrands();
}

TEST(StrandsReport, BeforeTheBuildTheStructureIsEmpty) {
    const nlohmann::json report = strandsReport();
    EXPECT_EQ(report["strandCount"], 0);
    EXPECT_EQ(report["boxCounts"], nlohmann::json::array());
    EXPECT_EQ(report["totalBoxes"], 0);
    // Without corners there are no bounds, so the report gives null instead of a box of zeros.
    EXPECT_TRUE(report["boundingBox"].is_null());
}
