#include "io/video_probe.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "os/file_io.h"

namespace {

// The index is read whole; one larger than this is not one a render writes.
constexpr std::uint64_t kMaxIndexBytes = std::uint64_t(256) << 20;

std::uint64_t bigEndian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// --- MP4 and QuickTime: boxes of a 32-bit size (1: a 64-bit one follows; 0: to the end) and a
// four-letter type. The picture's track is moov > trak > mdia > hdlr with handler type "vide".

struct Box {
    std::uint64_t start = 0;  // of its contents
    std::uint64_t size = 0;   // of its contents
    char type[5] = {};
};

// The box at `at` in a region of `end` bytes, read by `read(offset, bytes, count)`.
template <typename Read>
bool nextBox(Read read, std::uint64_t at, std::uint64_t end, Box* box) {
    unsigned char head[16];
    if (at + 8 > end || !read(at, head, 8)) return false;
    std::uint64_t size = bigEndian(head, 4);
    std::uint64_t header = 8;
    if (size == 1) {
        if (at + 16 > end || !read(at + 8, head + 8, 8)) return false;
        size = bigEndian(head + 8, 8);
        header = 16;
    } else if (size == 0) {
        size = end - at;
    }
    if (size < header || size > end - at) return false;
    std::memcpy(box->type, head + 4, 4);
    box->start = at + header;
    box->size = size - header;
    return true;
}

// Reads from an index already in memory; every read asked of it lies inside, as nextBox checks.
struct InMemory {
    const std::vector<unsigned char>& bytes;
    bool operator()(std::uint64_t at, unsigned char* to, std::size_t count) const {
        std::memcpy(to, bytes.data() + at, count);
        return true;
    }
};

// Whether the boxes in [start, end) of the index, or those in an mdia among them, name a video
// handler.
bool holdsVideoHandler(const std::vector<unsigned char>& index, std::uint64_t start, std::uint64_t end) {
    Box box;
    for (std::uint64_t at = start; nextBox(InMemory{index}, at, end, &box); at = box.start + box.size) {
        if (std::strcmp(box.type, "mdia") == 0 && holdsVideoHandler(index, box.start, box.start + box.size))
            return true;
        // version and flags, a reserved word, then the handler type
        if (std::strcmp(box.type, "hdlr") == 0 && box.size >= 12 &&
            std::memcmp(index.data() + box.start + 8, "vide", 4) == 0)
            return true;
    }
    return false;
}

bool mp4HoldsVideo(int fd, std::uint64_t size) {
    const auto read = [fd](std::uint64_t at, unsigned char* to, std::size_t count) {
        return readAt(fd, to, count, std::int64_t(at));
    };
    Box box;
    for (std::uint64_t at = 0; nextBox(read, at, size, &box); at = box.start + box.size) {
        if (std::strcmp(box.type, "moov") != 0) continue;
        if (box.size > kMaxIndexBytes) return false;
        std::vector<unsigned char> index(size_t(box.size));
        if (!read(box.start, index.data(), index.size())) return false;
        Box track;
        for (std::uint64_t t = 0; nextBox(InMemory{index}, t, index.size(), &track); t = track.start + track.size)
            if (std::strcmp(track.type, "trak") == 0 && holdsVideoHandler(index, track.start, track.start + track.size))
                return true;
    }
    return false;
}

// --- Matroska and WebM: EBML elements, each an ID and a size of variable length. The picture's
// track is Segment > Tracks > TrackEntry > TrackType 1.

constexpr std::uint64_t kEbml = 0x1A45DFA3, kSegment = 0x18538067, kTracks = 0x1654AE6B, kTrackEntry = 0xAE,
                        kTrackType = 0x83;
constexpr std::uint64_t kUnknownSize = ~std::uint64_t(0);

struct Element {
    std::uint64_t id = 0;
    std::uint64_t start = 0;  // of its contents
    std::uint64_t size = 0;   // kUnknownSize: up to the end of what holds it
};

// A variable-length number at p (at most `left` bytes): its length from the leading zero bits;
// the ID keeps its marker bit, a size does not. 0 bytes when it is not one.
int readVint(const unsigned char* p, std::uint64_t left, bool keepMarker, std::uint64_t* value) {
    if (left == 0 || p[0] == 0) return 0;
    int length = 1;
    while ((p[0] & (0x80 >> (length - 1))) == 0) ++length;
    if (std::uint64_t(length) > left || (keepMarker && length > 4)) return 0;
    std::uint64_t v = keepMarker ? p[0] : p[0] & (0xFF >> length);
    bool allOnes = v == std::uint64_t(0xFF >> length);
    for (int i = 1; i < length; ++i) {
        v = (v << 8) | p[i];
        allOnes = allOnes && p[i] == 0xFF;
    }
    *value = !keepMarker && allOnes ? kUnknownSize : v;
    return length;
}

template <typename Read>
bool nextElement(Read read, std::uint64_t at, std::uint64_t end, Element* e) {
    unsigned char head[12] = {};
    const std::uint64_t have = end - at < sizeof head ? end - at : sizeof head;
    if (at >= end || !read(at, head, size_t(have))) return false;
    const int idLength = readVint(head, have, true, &e->id);
    if (idLength == 0) return false;
    const int sizeLength = readVint(head + idLength, have - std::uint64_t(idLength), false, &e->size);
    if (sizeLength == 0) return false;
    e->start = at + std::uint64_t(idLength + sizeLength);
    if (e->size == kUnknownSize || e->size > end - e->start) e->size = end - e->start;
    return true;
}

bool matroskaHoldsVideo(int fd, std::uint64_t size) {
    const auto read = [fd](std::uint64_t at, unsigned char* to, std::size_t count) {
        return readAt(fd, to, count, std::int64_t(at));
    };
    Element top, child;
    for (std::uint64_t at = 0; nextElement(read, at, size, &top); at = top.start + top.size) {
        if (top.id != kSegment) continue;
        for (std::uint64_t c = top.start; nextElement(read, c, top.start + top.size, &child);
             c = child.start + child.size) {
            if (child.id != kTracks) continue;
            if (child.size > kMaxIndexBytes) return false;
            std::vector<unsigned char> tracks(size_t(child.size));
            if (!read(child.start, tracks.data(), tracks.size())) return false;
            const InMemory inMemory{tracks};
            Element entry, field;
            for (std::uint64_t e = 0; nextElement(inMemory, e, tracks.size(), &entry); e = entry.start + entry.size) {
                if (entry.id != kTrackEntry) continue;
                for (std::uint64_t f = entry.start; nextElement(inMemory, f, entry.start + entry.size, &field);
                     f = field.start + field.size)
                    if (field.id == kTrackType && field.size == 1 && tracks[size_t(field.start)] == 1) return true;
            }
        }
    }
    return false;
}

}  // namespace

std::string whyNotAVideo(const std::string& path) {
    std::int64_t size = 0;
    std::string reason;
    const int fd = openFileToRead(path, &size, &reason);
    if (fd < 0) return reason;
    unsigned char magic[4] = {};
    bool holdsVideo = false;
    if (size > 0 && readAt(fd, magic, sizeof magic, 0))
        holdsVideo = bigEndian(magic, 4) == kEbml ? matroskaHoldsVideo(fd, std::uint64_t(size))
                                                  : mp4HoldsVideo(fd, std::uint64_t(size));
    closeFile(fd);
    if (size == 0) return "it is empty";
    return holdsVideo ? "" : "it holds no video stream";
}
