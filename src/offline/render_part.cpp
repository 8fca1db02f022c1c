/*
 * Cuts a render's frames into N spans and keeps the record that says which part of which render a
 * set of files is. The record travels as one line: text() writes it with escaped values, parse()
 * splits and checks it, and differenceFrom() compares two that were read. writePartRecord() and
 * readPartRecord() carry that line to and from a file, and mediaFingerprint() gives the value for
 * its media field. text() and parse() must change together, since parse() counts the fields that
 * text() writes.
 */
#include "offline/render_part.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <cerrno>
#include <cstring>

#include "io/staged_path.h"     // Required for: StagedPath
#include "os/file_io.h"         // Required for: openFileToRead, readSome, writeAll, closeFile
#include "shell/media_paths.h"  // Required for: songFileName, kPictureFiles

// Both ends come from the same formula, so the end of part K is the first frame of part K+1 and
// rounding leaves no gap or overlap. Ten frames from 0 in 3 parts give 0-3, 3-6 and 6-10. With
// fewer frames than parts some spans are empty: 2 frames in 3 parts give 0-0, 0-1 and 1-2. The
// multiplication comes before the division, or the remainder would be lost.
FrameSpan partSpan(const FrameSpan& range, int k, int n) {
    const std::int64_t frames = range.count();
    return {range.first + frames * (k - 1) / n, range.first + frames * k / n};
}

namespace {

constexpr const char* kRecordHeader = "halcyone-part";

// Escapes the characters the line itself uses, and '%' so that unescaped() can tell an escape from
// text: "a;b%" becomes "a%3Bb%25".
std::string escaped(const std::string& value) {
    std::string out;
    for (const char ch : value) {
        // Where char is signed, a UTF-8 byte would be negative and pass for a control character;
        // as unsigned it goes through unchanged.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || ch == ';' || ch == '=' || ch == '%') {
            // '%', two digits and the closing zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

// The inverse of escaped(). On false, out holds what was decoded up to the bad escape.
bool unescaped(const std::string& value, std::string* out) {
    out->clear();
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            *out += value[i];
            continue;
        }
        // Two characters must follow the '%': "%4" at the end of a value is refused.
        if (i + 2 >= value.size()) return false;
        const std::string hex = value.substr(i + 1, 2);
        char* end = nullptr;
        const long c = std::strtol(hex.c_str(), &end, 16);
        // strtol stops at a character that is no hex digit, but takes a sign or a leading space by
        // itself, so "%+4" has to be refused here.
        if (*end != '\0' || hex[0] == '-' || hex[0] == '+' || hex[0] == ' ') return false;
        *out += char(c);
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

bool toInt(const std::string& text, std::int64_t* value) {
    // strtoll on an empty text would leave end at the closing zero, and the text would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtoll(text.c_str(), &end, 10);
    // The number must reach the end of the text: "12a" is refused.
    return *end == '\0';
}

std::string spanText(const FrameSpan& span) { return std::to_string(span.first) + "-" + std::to_string(span.end); }

bool parseSpan(const std::string& text, FrameSpan* span) {
    // The search starts at the second character so that a minus sign on the first number is not
    // taken for the separator: "-5-10" reads as -5 and 10.
    const size_t dash = text.find('-', 1);
    return dash != std::string::npos && toInt(text.substr(0, dash), &span->first) &&
           toInt(text.substr(dash + 1), &span->end);
}

}  // namespace

std::string PartRecord::text() const {
    // "first" must stay before "frames", because parse() works out the span's end from the first
    // frame it has already read.
    const std::pair<const char*, std::string> fields[] = {
        {"version", version},
        {"seed", std::to_string(seed)},
        {"size", std::to_string(width) + "x" + std::to_string(height)},
        {"fps", std::to_string(fps)},
        {"fsaa", std::to_string(fsaa)},
        {"music", music ? "1" : "0"},
        {"media", media},
        {"range", spanText(range)},
        {"first", std::to_string(span.first)},
        {"frames", std::to_string(span.count())},
        {"part", std::to_string(part) + "/" + std::to_string(parts)},
        {"renderer", renderer},
    };
    std::string line = kRecordHeader;
    for (const auto& field : fields) line += std::string(";") + field.first + "=" + escaped(field.second);
    return line;
}

bool PartRecord::parse(const std::string& text, PartRecord* out) {
    // Drops the line end that writePartRecord() adds, which would otherwise become part of the
    // last value.
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::vector<std::string> fields;
    size_t from = 0;
    // A raw ';' can only be a separator, since escaped() hides those inside values. The last piece
    // has none after it and ends the loop.
    for (;;) {
        const size_t semicolon = line.find(';', from);
        fields.push_back(line.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from));
        if (semicolon == std::string::npos) break;
        from = semicolon + 1;
    }
    if (fields.empty() || fields[0] != kRecordHeader) return false;
    // Filled apart from out, which is left untouched when any check fails.
    PartRecord r;
    int seen = 0;
    for (size_t i = 1; i < fields.size(); ++i) {
        const size_t equals = fields[i].find('=');
        if (equals == std::string::npos) return false;
        const std::string key = fields[i].substr(0, equals);
        std::string value;
        // Unescaping comes after the split; done earlier, a ';' or '=' inside a value would cut
        // it.
        if (!unescaped(fields[i].substr(equals + 1), &value)) return false;
        std::int64_t n = 0;
        bool ok = true;
        if (key == "version") {
            r.version = value;
        } else if (key == "seed") {
            // Checked as a 64-bit number before it is narrowed, so that 4294967296 is refused and
            // does not become seed 0.
            ok = toInt(value, &n) && n >= 0 && n <= 0xffffffffLL;
            r.seed = std::uint32_t(n);
        } else if (key == "size") {
            const size_t x = value.find('x');
            std::int64_t w = 0, h = 0;
            ok = x != std::string::npos && toInt(value.substr(0, x), &w) && toInt(value.substr(x + 1), &h);
            r.width = int(w);
            r.height = int(h);
        } else if (key == "fps") {
            ok = toInt(value, &n);
            r.fps = int(n);
        } else if (key == "fsaa") {
            ok = toInt(value, &n);
            r.fsaa = int(n);
        } else if (key == "music") {
            r.music = value == "1";
        } else if (key == "media") {
            r.media = value;
        } else if (key == "range") {
            ok = parseSpan(value, &r.range);
        } else if (key == "first") {
            ok = toInt(value, &r.span.first);
        } else if (key == "frames") {
            ok = toInt(value, &n);
            // The line holds a count, not an end: first=300 and frames=100 give the span 300-400.
            r.span.end = r.span.first + n;
        } else if (key == "part") {
            const size_t slash = value.find('/');
            std::int64_t k = 0, count = 0;
            // K counts from 1, so "0/4" and "5/4" are refused, and N is at least 1.
            ok = slash != std::string::npos && toInt(value.substr(0, slash), &k) &&
                 toInt(value.substr(slash + 1), &count) && k >= 1 && k <= count;
            r.part = int(k);
            r.parts = int(count);
        } else if (key == "renderer") {
            r.renderer = value;
        } else {
            continue;  // a field of a later version: not one this one checks
        }
        if (!ok) return false;
        // Unknown keys have skipped this, so they cannot make up for a missing one of the 12 that
        // text() writes.
        ++seen;
    }
    // "frames" comes after "first" in the line; a record without either is no record.
    if (seen < 12 || r.parts == 0 || r.fps <= 0) return false;
    *out = r;
    return true;
}

// Stops at the first mismatch, this record's value worded first. The part number, its span and the
// renderer are left out, as parts of one render may differ in them.
std::string PartRecord::differenceFrom(const PartRecord& o) const {
    auto size = [](const PartRecord& r) { return std::to_string(r.width) + "x" + std::to_string(r.height); };
    if (version != o.version) return "version " + version + ", not " + o.version;
    if (seed != o.seed) return "seed " + std::to_string(seed) + ", not " + std::to_string(o.seed);
    if (width != o.width || height != o.height) return "size " + size(*this) + ", not " + size(o);
    if (fps != o.fps) return std::to_string(fps) + " fps, not " + std::to_string(o.fps);
    if (fsaa != o.fsaa) return "fsaa " + std::to_string(fsaa) + ", not " + std::to_string(o.fsaa);
    if (music != o.music) return music ? "with music, not without" : "without music, not with";
    if (media != o.media) return "media " + media + ", not " + o.media + " (another media folder)";
    if (range.first != o.range.first || range.end != o.range.end)
        return "frames " + spanText(range) + " of the time line, not " + spanText(o.range);
    if (parts != o.parts) return "one of " + std::to_string(parts) + " parts, not of " + std::to_string(o.parts);
    return "";
}

// N is in the name, so a split into 4 and one into 8 can lie in the same folder without sharing
// names.
std::string partName(int k, int n) { return "part-" + std::to_string(k) + "-of-" + std::to_string(n); }
std::string partSoundFileName(int k, int n) {
    return "sound-" + std::to_string(k) + "-of-" + std::to_string(n) + ".wav";
}
std::string partRecordFileName(int k, int n) { return partName(k, n) + ".txt"; }
std::string partClaimFileName(int k, int n) { return ".halcyone-" + partName(k, n) + ".lock"; }

// The folder's own path is not hashed, so a copy of the same media elsewhere gives the same
// digits. The order of the names counts: changing it changes every fingerprint.
std::string mediaFingerprint(const std::string& dir) {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const void* bytes, size_t count) {
        const unsigned char* p = static_cast<const unsigned char*>(bytes);
        // FNV-1a: the XOR comes before the multiplication, which wraps at 64 bits.
        for (size_t i = 0; i < count; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    };
    std::vector<std::string> names;
    for (int i = 0; i < kSongFileCount; ++i) names.push_back(songFileName(i));
    for (const char* picture : kPictureFiles) names.push_back(picture);
    std::vector<unsigned char> buffer(1 << 16);
    for (const std::string& name : names) {
        // The closing zero is hashed too, so that a name cannot run into what follows it.
        add(name.c_str(), name.size() + 1);
        std::int64_t size = 0;
        std::string reason;
        const int fd = openFileToRead(dir + "/" + name, &size, &reason);
        if (fd < 0) {
            // Seven letters and the closing zero.
            add("missing", 8);
            continue;
        }
        const std::string sizeText = std::to_string(size);
        add(sizeText.c_str(), sizeText.size() + 1);
        for (;;) {
            const std::int64_t got = readSome(fd, buffer.data(), buffer.size());
            if (got <= 0) break;
            add(buffer.data(), size_t(got));
        }
        closeFile(fd);
    }
    // Sixteen digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", (unsigned long long)hash);
    return text;
}

bool writePartRecord(const std::string& dir, const PartRecord& record, std::string* error) {
    const std::string path = dir + "/" + partRecordFileName(record.part, record.parts);
    StagedPath staged;
    const int fd = staged.createTemporary(path);
    const std::string line = record.text() + "\n";
    bool ok = fd >= 0 && writeAll(fd, line.data(), line.size());
    // closeFile() stands first so that the descriptor is closed even after a failed write. A
    // failed close also keeps the record from its final name.
    if (fd >= 0) ok = closeFile(fd) && ok;
    if (ok && staged.commit()) return true;
    *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
}

bool readPartRecord(const std::string& path, PartRecord* record) {
    std::int64_t size = 0;
    std::string reason;
    const int fd = openFileToRead(path, &size, &reason);
    if (fd < 0) return false;
    // Reads at most the first 65536 bytes, so that a large file under this name is not loaded
    // whole.
    std::string text(size_t(std::min<std::int64_t>(size, 1 << 16)), '\0');
    const bool ok = readAt(fd, &text[0], text.size(), 0);
    closeFile(fd);
    return ok && PartRecord::parse(text, record);
}
