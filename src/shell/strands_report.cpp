/*
 * Writes the strands as one JSON object: build settings first, then an outline and a box count per
 * strand, then the overall extent. Both per-strand arrays follow strand order, so entry i in each
 * describes strands[i]. Output goes out as the loops run, so each key must come just before its
 * value.
 */
#include "shell/strands_report.h"

#include <algorithm>

#include "effects/strands/strands.h"  // Required for: StrandBuildInfo, strands, strandCount, taperOn
#include "shell/json_writer.h"

namespace {
// The corner-wise extent of every box still in the strands; false when there is none.
bool boundingBox(Vec3* low, Vec3* high) {
    bool any = false;
    for (int i = 0; i < strandCount; ++i)
        for (const Box* box : strands[i]->boxes)
            for (const Vec3& c : box->corners) {
                // The first corner seeds both ends, so no made-up starting extent can leak into
                // the result; with no boxes, low and high stay unwritten.
                if (!any) {
                    *low = *high = c;
                    any = true;
                    continue;
                }
                low->x = std::min(low->x, c.x);
                low->y = std::min(low->y, c.y);
                low->z = std::min(low->z, c.z);
                high->x = std::max(high->x, c.x);
                high->y = std::max(high->y, c.y);
                high->z = std::max(high->z, c.z);
            }
    return any;
}
}  // namespace

void reportStrands(JsonWriter& json) {
    // Before buildStrands there is no structure: report it as empty rather than read null strands.
    const int count = strands != nullptr ? strandCount : 0;
    const StrandBuildInfo& info = strandBuildInfo;

    json.key("strands");
    json.beginObject();
    json.field("strandCount", count);
    json.field("pathPointCount", info.pathPointCount);
    json.field("contrastColours", info.contrastColours);
    json.field("taperOn", taperOn);
    json.field("taperFactor", taperFactor);
    json.field("outlinesAllowed", info.outlinesAllowed);

    json.key("outline");
    json.beginArray();
    for (int i = 0; i < count; ++i) json.value(strands[i]->outline);
    json.endArray();

    // Summed while the counts are written: strands with 3 and 5 boxes give 3, 5 and a totalBoxes
    // of 8.
    long long total = 0;
    json.key("boxCounts");
    json.beginArray();
    for (int i = 0; i < count; ++i) {
        const int boxes = int(strands[i]->boxes.size());
        json.value(boxes);
        total += boxes;
    }
    json.endArray();
    json.field("totalBoxes", int(total));

    Vec3 low, high;
    json.key("boundingBox");
    // count is tested first because boundingBox reads strands itself, which may be null. Strands
    // without boxes also end in a JSON null.
    if (count > 0 && boundingBox(&low, &high)) {
        json.beginObject();
        json.field("min", low);
        json.field("max", high);
        json.endObject();
    } else {
        json.null();
    }
    json.endObject();
}
