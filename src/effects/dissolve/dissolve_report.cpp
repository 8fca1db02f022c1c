// Placeholder until effect two reports its settings.
#include "effects/dissolve/dissolve_report.h"

#include "shell/json_writer.h"

void reportDissolve(JsonWriter& json) {
    json.key("dissolve");
    json.beginObject();
    json.endObject();
}
