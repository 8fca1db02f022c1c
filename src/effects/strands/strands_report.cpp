// Placeholder until effect one reports its structure.
#include "effects/strands/strands_report.h"

#include "shell/json_writer.h"

void reportStrands(JsonWriter& json) {
    json.key("strands");
    json.beginObject();
    json.endObject();
}
