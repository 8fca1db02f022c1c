#pragma once
// Effect one's part of the plan report (--print-plan): writes the key "strands" and its object.
class JsonWriter;

void reportStrands(JsonWriter& json);
