/*
 * Writes the dissolve effect's current settings, and the trace capacity from its state, into the
 * plan report as one nested JSON object.
 */
#include "shell/dissolve_report.h"

#include "effects/dissolve/dissolve.h"  // Required for: DissolveSettings
#include "shell/json_writer.h"

// The caller must have an object open already, because this adds a key to it before opening the
// nested one.
void reportDissolve(JsonWriter& json) {
    const DissolveSettingsRecord& s = DissolveSettings;
    json.key("dissolve");
    json.beginObject();
    json.field("startAt", s.startAt);
    json.field("driftDistance", s.driftDistance);
    json.field("lifeMin", s.lifeMin);
    json.field("lifeMax", s.lifeMax);
    json.field("spectrumDrivesRate", s.spectrumDrivesRate);
    json.field("spectrumGain", s.spectrumGain);
    json.field("detachedVisible", s.detachedVisible);
    json.field("traceColour", s.traceColour);
    json.field("traceColourFollowsSpectrum", s.traceColourFollowsSpectrum);
    json.field("hideStructure", s.hideStructure);
    json.field("useSharedDirection", s.useSharedDirection);
    json.field("sharedDirection", s.sharedDirection);
    json.field("traceCapacity", DissolveState.traceCapacity);
    json.endObject();
}
