#pragma once
// A render split into parts (--part K/N): the K-th of N spans of the render's frames, cut where every
// part computes alike, and the record each part carries of what it is, so that a join can check
// that a set of parts makes one whole render.
#include <cstdint>
#include <string>

// Frames [first, end) of the demo's time line (frame i shows time i / fps).
struct FrameSpan {
    std::int64_t first = 0;
    std::int64_t end = 0;
    std::int64_t count() const { return end - first; }
};

// The K-th (1..N) of N spans of `range`: frames range.first + F(K-1)/N up to range.first + FK/N, for
// the range's F frames, in integers, so that the N spans hold every frame exactly once.
FrameSpan partSpan(const FrameSpan& range, int k, int n);

// What a part records about itself, in its video's metadata or beside its frames.
struct PartRecord {
    std::string version;  // the program's version and commit: parts of one render come from one build
    std::uint32_t seed = 0;
    int width = 0;
    int height = 0;
    int fps = 0;
    int fsaa = 0;
    bool music = true;
    std::string media;  // mediaFingerprint() of the folder the part was rendered from
    FrameSpan range;    // the whole render's frames
    FrameSpan span;     // this part's
    int part = 0;       // K
    int parts = 0;      // N
    std::string renderer;  // the GL driver that drew the frames (not checked: it may differ)

    // One line: "halcyone-part;version=...;seed=42;...". Values are escaped (%XX) where they hold
    // ';', '=', '%' or a control character, so that the line reads back whatever they hold.
    std::string text() const;
    // False when the text is not such a record.
    static bool parse(const std::string& text, PartRecord* out);

    // The first thing the parts of one render share and these two do not, worded for a message
    // about this part ("seed 43, not 42"); empty when they belong to one render.
    std::string differenceFrom(const PartRecord& other) const;
};

// "part-2-of-8": how the parts of a render are named in a folder of parts.
std::string partName(int k, int n);
// A --frames part's sound beside its frames: "sound-2-of-8.wav".
std::string partSoundFileName(int k, int n);
// The record a --frames part leaves beside its frames once all of them are written: "part-2-of-8.txt".
std::string partRecordFileName(int k, int n);
// The claim a --frames part holds on the folder while it writes: ".halcyone-part-2-of-8.lock".
std::string partClaimFileName(int k, int n);

// A fingerprint of the media folder: the name, size and bytes of each file the demo can read (songs
// and pictures, the missing ones named as missing), hashed (64-bit FNV-1a) into 16 hex digits.
std::string mediaFingerprint(const std::string& dir);

// The record file of a --frames part (partRecordFileName) in dir, written under a temporary name and
// renamed once whole. False with a one-line reason.
bool writePartRecord(const std::string& dir, const PartRecord& record, std::string* error);
// Reads it back; false when it is missing or is no record.
bool readPartRecord(const std::string& path, PartRecord* record);
