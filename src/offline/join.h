#pragma once
// Parts of one render (--part K/N, offline/render_part.h) joined into one video: the parts' pictures
// copied as they stand, without encoding them again (ffmpeg's concat demuxer), and the sound of the
// whole time line mixed once from the media and encoded once, so that no seam holds a gap or a
// click. The whole set is checked before anything is written: parts of one build, seed, size, frame
// rate, multisampling and media set; every part from 1 to N, once each, holding the frames its
// record names, all of them. Each fault is one line and status 1, with nothing written.
#include <string>
#include <vector>

#include <cstdint>

#include "offline/render_part.h"  // Required for: PartRecord

struct CommandLine;

// What ffprobe says of a video part: its picture codec, its packets counted by reading them all (a
// part cut short has fewer than its index may claim), and its record.
struct ProbedPart {
    std::string path;
    std::string codec;
    std::int64_t packets = -1;
    PartRecord record;
    // All the frames its record names are in it.
    bool whole() const { return packets == record.span.count(); }
};

// False with the fault's line: the file cannot be read, is no video, or holds no record. ffprobe's
// answer goes through the file `scratch`, which must exist and is overwritten.
bool probePart(const std::string& path, const std::string& scratch, ProbedPart* out, std::string* fault);
// Every part probed, several at once (each ffprobe is mostly its own start-up), each answer through
// a scratch file of its own beside `near`: (*faults)[i] is empty where paths[i] is a part, else its
// fault's line. False, with the system's reason in *fault, only when no scratch file can be made.
bool probeParts(const std::vector<std::string>& paths, const std::string& near, std::vector<ProbedPart>* out,
                std::vector<std::string>* faults, std::string* fault);

struct JoinRequest {
    std::string output;
    std::vector<std::string> parts;
    std::string dataDir;         // the media, for the sound
    std::string programVersion;  // the parts must come from this same build
    // The sound of the whole already encoded (offline/sound_ahead.h), copied as it stands; empty: the
    // join mixes and encodes it.
    std::string soundFile;
};

// Checks and joins; prints one line for the result (or the fault) on stderr and returns the exit
// status. An interruption removes what was begun and ends the process as the signal would.
int joinParts(const JoinRequest& request);

// Whether ffprobe, which a join needs to check its parts, can be started: false with the reason
// ("cannot start ffprobe: not found (install ffmpeg)").
bool partProbeAvailable(std::string* error);

// The program's --join OUT PART... entry.
int runJoin(const CommandLine& commandLine);
