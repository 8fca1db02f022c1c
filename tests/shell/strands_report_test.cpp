#include <gtest/gtest.h>

#include <string>

#include "effects/strands/strands.h"
#include "shell/strands_report.h"
#include "shell/json_writer.h"
#include "support/json_check.h"
#include "support/strands_support.h"

namespace {
std::string report() {
    JsonWriter json;
    json.beginObject();
    reportStrands(json);
    json.endObject();
    return json.text();
}

std::string jsonOf(const Vec3& v) {
    JsonWriter json;
    json.value(v);
    return json.text();
}
}  // namespace

TEST(StrandsReport, DescribesTheBuiltStructure) {
    buildStrandsForTest(99u, true, 160.0f);
    const std::string text = report();
    EXPECT_TRUE(isValidJson(text)) << text;

    std::string counts = "\"boxCounts\":[";
    std::string outlines = "\"outline\":[";
    int total = 0;
    Vec3 low = strands[0]->boxes[0]->corners[0], high = low;
    for (int i = 0; i < strandCount; ++i) {
        const int n = int(strands[i]->boxes.size());
        counts += (i ? "," : "") + std::to_string(n);
        outlines += std::string(i ? "," : "") + (strands[i]->outline ? "true" : "false");
        total += n;
        for (const Box* box : strands[i]->boxes)
            for (const Vec3& c : box->corners) {
                low = Vec3(std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z));
                high = Vec3(std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z));
            }
    }
    const std::string expected[] = {
        "\"strands\":{\"strandCount\":8,",
        "\"pathPointCount\":" + std::to_string(strandBuildInfo.pathPointCount) + ",",
        std::string("\"contrastColours\":") + (strandBuildInfo.contrastColours ? "true" : "false"),
        std::string("\"taperOn\":") + (taperOn ? "true" : "false"),
        std::string("\"outlinesAllowed\":") + (strandBuildInfo.outlinesAllowed ? "true" : "false"),
        counts + "]",
        outlines + "]",
        "\"totalBoxes\":" + std::to_string(total),
        "\"boundingBox\":{\"min\":" + jsonOf(low) + ",\"max\":" + jsonOf(high) + "}",
    };
    for (const std::string& field : expected) EXPECT_NE(text.find(field), std::string::npos) << field << "\n" << text;
    releaseStrands();
}

TEST(StrandsReport, BeforeTheBuildTheStructureIsEmpty) {
    const std::string text = report();
    EXPECT_TRUE(isValidJson(text)) << text;
    EXPECT_NE(text.find("\"strandCount\":0,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"boxCounts\":[],\"totalBoxes\":0,\"boundingBox\":null}"), std::string::npos) << text;
}
