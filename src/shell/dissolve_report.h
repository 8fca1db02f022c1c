#pragma once
// Effect two's part of the plan report (--print-plan): writes the key "dissolve" and its object.
class JsonWriter;

void reportDissolve(JsonWriter& json);
