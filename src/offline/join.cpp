/*
 * Joins the parts of one render into a single video: ffprobe reads the parts, the set is checked
 * as a whole, then one ffmpeg run copies the pictures and adds the sound. joinParts drives this:
 * probeParts fills a ProbedPart for each path, in the order given, checkSet judges them, and
 * pointers sorted by part number go to writeJoined. Those pointers lead into the vector joinParts
 * holds, so it must not change until the join is done. ffmpeg writes to a partial file, which
 * takes the output's name in the last step. Faults travel back as one line of text, which
 * joinParts prints.
 */
#include "offline/join.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "io/ffmpeg_writer.h"     // Required for: FfmpegWriter::partialName, plainFileArgument
#include "io/output_target.h"     // Required for: whyNotReplaceable, createFresh
#include "io/staged_path.h"       // Required for: StagedPath
#include "io/video_container.h"   // Required for: videoContainerFor, soundOutputArguments, videoCodecName
#include "io/video_probe.h"       // Required for: whyNotAVideo
#include "offline/range_sound.h"  // Required for: RangeRequest
#include "offline/sound_feed.h"   // Required for: feedRangeSound, mixInputArguments
#include "offline/render_part.h"  // Required for: PartRecord, partSpan, mediaFingerprint
#include "os/child_process.h"     // Required for: ChildProcess
#include "os/cpu_count.h"         // Required for: usableCpuCount
#include "os/error_tail.h"        // Required for: lastLineOf
#include "os/file_io.h"           // Required for: writeAll, closeFile, openFileToRead
#include "os/file_status.h"       // Required for: fileStatus, ownFileStatus, sameFile
#include "os/interrupt.h"         // Required for: catchInterrupt, interruptRequested, endAsInterrupted
#include "os/printable_name.h"    // Required for: printableName
#include "shell/command_line.h"   // Required for: CommandLine

namespace {

// ffprobe reads every packet of a part to count them: a long part at a large size takes a while.
constexpr int kProbeMs = 600000;
// Its version alone, to see that it can be started at all.
constexpr int kVersionMs = 60000;
// After the sound has ended: the rest of the pictures, and MP4's second pass for its index.
constexpr int kFinishMs = 600000;
constexpr int kPartialNames = 1000;

// The whole line goes through printableName, since messages quote paths and text that ffmpeg or
// ffprobe wrote.
void say(const std::string& line) { std::fprintf(stderr, "halcyone: %s\n", printableName(line).c_str()); }

// Runs a tool to its end; false with a one-line reason. Its standard error's last line explains a
// failure.
bool runTool(const std::vector<std::string>& argv, int timeoutMs, std::string* error) {
    ChildProcess child;
    const int spawned = child.start(argv);
    // start gives 0 or an errno value. probePart looks for the words "cannot start" at the front
    // of this reason to tell a tool that will not start from a bad part, so the two texts must
    // stay in step.
    if (spawned != 0) {
        *error = "cannot start " + argv[0] + ": " +
                 (spawned == ENOENT ? std::string("not found (install ffmpeg)") : std::strerror(spawned));
        return false;
    }
    int code = 0;
    std::string how;
    // A false wait is taken as the time running out: the child is killed here, and code and how
    // are not used.
    if (!child.wait(timeoutMs, &code, &how)) {
        child.kill();
        *error = argv[0] + " did not finish within " + std::to_string(timeoutMs / 1000) + " s";
        return false;
    }
    if (code == 0) return true;
    // Line ends are stripped first, or the last line would come out empty: "a\nb\n" becomes
    // "a\nb", the newline is found at 1, and "b" is the reason.
    std::string tail = child.errorTail();
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    const size_t newline = tail.find_last_of('\n');
    *error = newline == std::string::npos ? tail : tail.substr(newline + 1);
    // A tool can fail without a word on standard error; the way it ended then serves as the
    // reason, so a failure never has an empty one.
    if (error->empty()) *error = argv[0] + " failed (" + how + ")";
    return false;
}

// The cast matters: tolower is undefined for negative values, which a plain char holds for bytes
// above 127 where char is signed.
std::string lower(std::string text) {
    for (char& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

}  // namespace

// Runs on several threads at once, so it writes to nothing but its own out, fault and scratch
// file. On false, *out may be partly filled.
bool probePart(const std::string& path, const std::string& scratch, ProbedPart* out, std::string* fault) {
    out->path = path;
    const std::string notAFile = whyNotAFileToRead(fileStatus(path));
    if (!notAFile.empty()) {
        *fault = "cannot read " + path + ": " + notAFile;
        return false;
    }
    std::string error;
    // The answer goes to a file through -o because runTool hands back no standard output.
    // nb_read_packets is counted because of -count_packets, and format_tags brings the comment tag
    // that carries the part's record.
    if (!runTool({"ffprobe", "-v", "error", "-hide_banner", "-count_packets", "-select_streams", "v:0",
                  "-show_entries", "stream=codec_name,nb_read_packets:format_tags", "-of", "default=nw=1", "-o",
                  FfmpegWriter::plainFileArgument(scratch), FfmpegWriter::plainFileArgument(path)},
                 kProbeMs, &error)) {
        *fault = error.rfind("cannot start", 0) == 0 ? error : path + " is not a video: " + error;
        return false;
    }
    std::int64_t size = 0;
    std::string reason;
    const int fd = openFileToRead(scratch, &size, &reason);
    // The size is held between 0 and 1 << 20, or 1,048,576 bytes, so a longer answer is cut there
    // and a negative size reads as empty.
    std::string text(size_t(std::max<std::int64_t>(0, std::min<std::int64_t>(size, 1 << 20))), '\0');
    const bool read = fd >= 0 && readAt(fd, &text[0], text.size(), 0);
    // Closed before the result is looked at, so a failed read does not leave the descriptor open.
    if (fd >= 0) closeFile(fd);
    if (!read) {
        *fault = "cannot read what ffprobe said of " + path;
        return false;
    }
    bool hasRecord = false;
    size_t from = 0;
    // The last line may lack its newline: in "codec_name=h264\nnb_read_packets=300" the first line
    // ends at 15 and the next starts at 16; there end becomes the size, 35, from becomes 36, and
    // the loop stops.
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // Split at the first equals sign, so the value may hold more of them. The key is lowered
        // because containers differ in the case of tag names: TAG:COMMENT and TAG:comment both
        // match below.
        const std::string key = lower(line.substr(0, equals)), value = line.substr(equals + 1);
        if (key == "codec_name") out->codec = value;
        // Text that is no number gives 0 and a missing line leaves -1; neither matches the count
        // of a part that has frames, so whole() fails for it.
        if (key == "nb_read_packets") out->packets = std::atoll(value.c_str());
        // A comment that does not parse as a record is passed over, and the file is then reported
        // as no part of a render.
        if (key == "tag:comment" && PartRecord::parse(value, &out->record)) hasRecord = true;
    }
    if (out->codec.empty()) {
        *fault = path + " is not a video: it holds no video stream";
        return false;
    }
    if (!hasRecord) {
        *fault = path + " is not a part of a render: it holds no record of one (render parts with --part)";
        return false;
    }
    return true;
}

bool probeParts(const std::vector<std::string>& paths, const std::string& near, std::vector<ProbedPart>* out,
                std::vector<std::string>* faults, std::string* fault) {
    // Both vectors get their full size before a thread starts and are not resized after, so the
    // workers can fill separate elements without a lock.
    out->assign(paths.size(), ProbedPart());
    faults->assign(paths.size(), std::string());
    // No more workers than parts or usable CPUs: 5 parts on 8 CPUs take 5 workers, 12 parts take
    // 8. With no parts there are no workers, and the call succeeds with empty results.
    const size_t workers = std::min(paths.size(), size_t(usableCpuCount()));
    std::vector<StagedPath> scratch(workers);
    for (StagedPath& file : scratch) {
        const int fd = file.createTemporary(near);
        if (fd < 0) {
            *fault = std::strerror(errno);
            return false;
        }
        // Just the name is needed: ffprobe opens the file itself, and probePart reads it back by
        // name.
        closeFile(fd);
    }
    std::atomic<size_t> next{0};
    auto work = [&](const StagedPath* file) {
        // The atomic increment gives an index to one worker alone, and a worker that finishes
        // early takes the next. probePart's result can be dropped, because a failure always leaves
        // text in its fault.
        for (size_t i; (i = next++) < paths.size();) probePart(paths[i], file->temporary(), &(*out)[i], &(*faults)[i]);
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread does the work of worker 0 itself.
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(work, &scratch[w]);
    if (workers > 0) work(&scratch[0]);
    // The workers hold references to locals of this function, so they must end before it returns.
    for (std::thread& t : threads) t.join();
    return true;
}

bool partProbeAvailable(std::string* error) {
    return runTool({"ffprobe", "-v", "error", "-version"}, kVersionMs, error);
}

namespace {

std::string partTitle(const PartRecord& r) {
    return "part " + std::to_string(r.part) + " of " + std::to_string(r.parts);
}

// The whole set, checked against itself, this program, the media and the output's container.
bool checkSet(const JoinRequest& request, const std::vector<ProbedPart>& parts, std::string* fault) {
    // This comparison comes first because the later checks take the part count, codec, version and
    // media from this one record and let it speak for the set.
    const ProbedPart& first = parts.front();
    for (const ProbedPart& p : parts) {
        const std::string difference = p.record.differenceFrom(first.record);
        if (!difference.empty()) {
            *fault = p.path + " is " + partTitle(p.record) + " of another render than " + first.path + ": " +
                     difference;
            return false;
        }
    }
    // Keyed by part number, which exposes duplicates and gaps, and makes the loop over spans and
    // codecs report the lowest faulty part whatever order the paths came in.
    std::map<int, const ProbedPart*> byIndex;
    for (const ProbedPart& p : parts) {
        const auto found = byIndex.find(p.record.part);
        if (found != byIndex.end()) {
            *fault = partTitle(p.record) + " is given twice: " + found->second->path + " and " + p.path;
            return false;
        }
        byIndex[p.record.part] = &p;
    }
    const int count = first.record.parts;
    // Given parts 1, 2 and 4 of 4, the search stops at 3 and names it as missing.
    for (int k = 1; k <= count; ++k)
        if (byIndex.find(k) == byIndex.end()) {
            *fault = "part " + std::to_string(k) + " of " + std::to_string(count) + " is missing";
            return false;
        }
    for (const auto& entry : byIndex) {
        const ProbedPart& p = *entry.second;
        // The span is worked out again from the whole range rather than taken from the record, so
        // neighbouring parts are known to meet without a gap or an overlap.
        const FrameSpan expected = partSpan(p.record.range, p.record.part, p.record.parts);
        if (p.record.span.first != expected.first || p.record.span.end != expected.end) {
            *fault = p.path + " does not hold the frames of " + partTitle(p.record) + ": frames " +
                     std::to_string(p.record.span.first) + "-" + std::to_string(p.record.span.end) + ", not " +
                     std::to_string(expected.first) + "-" + std::to_string(expected.end);
            return false;
        }
        // The message raises a packet count of -1, left when ffprobe gave none, to 0.
        if (!p.whole()) {
            *fault = p.path + " is cut short: it holds " + std::to_string(std::max<std::int64_t>(0, p.packets)) +
                     " of its " + std::to_string(p.record.span.count()) + " frames";
            return false;
        }
        // The pictures are copied into one stream without encoding, so the parts must share one
        // codec.
        if (p.codec != first.codec) {
            *fault = p.path + " holds " + p.codec + ", " + first.path + " " + first.codec;
            return false;
        }
    }
    if (first.record.version != request.programVersion) {
        *fault = "the parts were rendered by halcyone " + first.record.version + ", and this is halcyone " +
                 request.programVersion + ": join them with the program that rendered them";
        return false;
    }
    // Copying cannot change the codec either, so it has to be the one this output's container is
    // given.
    const std::string wanted = videoCodecName(request.output);
    if (first.codec != wanted) {
        *fault = "cannot join " + first.codec + " parts into " + request.output + ", which takes " + wanted +
                 (wanted == "vp9" ? ": name it .mp4, .mov or .mkv" : ": name it .webm");
        return false;
    }
    // The join may mix the sound anew from this folder, and other media would put a different
    // sound under the finished pictures.
    const std::string media = mediaFingerprint(request.dataDir);
    if (media != first.record.media) {
        *fault = "the media in " + request.dataDir + " are not those the parts were rendered from (fingerprint " +
                 media + ", the parts' " + first.record.media + "): give --data the folder they came from";
        return false;
    }
    return true;
}

// Different GL drivers can draw the same frame slightly differently: worth a word, not a refusal.
void warnOfRenderers(const std::vector<ProbedPart>& parts) {
    for (const ProbedPart& p : parts)
        if (p.record.renderer != parts.front().record.renderer) {
            // The first difference is enough for a warning, so the loop ends here. The comparison
            // is with the first part as given, which need not be part 1.
            say("warning: the parts were drawn by different GL drivers (" + partTitle(parts.front().record) + ": " +
                parts.front().record.renderer + "; " + partTitle(p.record) + ": " + p.record.renderer +
                "): their frames may differ slightly at the seams");
            return;
        }
}

// A line of ffmpeg's concat list: the name in single quotes, a quote in it closed, escaped and
// opened again. The file protocol by name, so that no name reads as another protocol.
std::string concatLine(const std::string& path) {
    // ffmpeg looks up relative names in a concat list from the list's own folder, not from the
    // working directory, so the path is made absolute.
    const std::string absolute = std::filesystem::absolute(std::filesystem::u8path(path)).generic_u8string();
    std::string quoted = "'";
    // For the path /v/it's.mp4 the finished line is file 'file:/v/it'\''s.mp4'.
    for (const char ch : "file:" + absolute) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return "file " + quoted + "'\n";
}

// The parts in their order, as ffmpeg's concat list, written under a temporary name.
bool writeConcatList(const std::vector<const ProbedPart*>& ordered, StagedPath* list, const std::string& near,
                     std::string* error) {
    const int fd = list->createTemporary(near + ".list");
    bool ok = fd >= 0;
    // ffmpeg knows the format by this line, which must be the first in the list.
    std::string text = "ffconcat version 1.0\n";
    for (const ProbedPart* p : ordered) text += concatLine(p->path);
    if (ok) ok = writeAll(fd, text.data(), text.size());
    // closeFile stands before ok so that it runs even after a failed write; the other way round,
    // the short circuit would leave the descriptor open. A failed close counts as a failed write.
    if (fd >= 0) ok = closeFile(fd) && ok;
    if (!ok) *error = "cannot write the list of parts beside " + near + ": " + std::strerror(errno);
    return ok;
}

// Writes the joined file under its partial name and moves it to OUT. False with a one-line reason.
bool writeJoined(const JoinRequest& request, const std::vector<const ProbedPart*>& ordered, std::string* error) {
    const std::string& out = request.output;
    int fd = -1;
    const std::string partial = createFresh(FfmpegWriter::partialName, out, kPartialNames, &fd);
    if (partial.empty()) {
        *error = "cannot write " + out + ": cannot create the partial file " + FfmpegWriter::partialName(out) + ": " +
                 std::strerror(errno);
        return false;
    }
    // The file is created here to claim its name; ffmpeg opens it again by that name, and its -y
    // lets it overwrite what is there.
    closeFile(fd);
    StagedPath staged(out, partial);
    // Remembers what stands at the output's name now, to be compared just before the move.
    const FileStatus atStart = ownFileStatus(out);
    StagedPath list;
    if (!writeConcatList(ordered, &list, partial, error)) return false;

    // The sound encoded while the parts rendered is copied; otherwise it is mixed and encoded here.
    const bool soundReady = !request.soundFile.empty();
    // The concat demuxer refuses absolute paths and protocol prefixes unless -safe is 0, and
    // concatLine writes both.
    std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y",
                                     "-f", "concat", "-safe", "0", "-i", FfmpegWriter::plainFileArgument(list.temporary())};
    const std::vector<std::string> soundInput =
        soundReady ? std::vector<std::string>{"-i", FfmpegWriter::plainFileArgument(request.soundFile)} : mixInputArguments();
    // The order of the arguments counts: the list is input 0 and the sound input 1, as the -map
    // options expect, and ffmpeg applies options to the next file named, so output options follow
    // both inputs.
    argv.insert(argv.end(), soundInput.begin(), soundInput.end());
    argv.insert(argv.end(), {"-map", "0:v", "-map", "1:a", "-c:v", "copy"});
    if (soundReady) argv.insert(argv.end(), {"-c:a", "copy"});
    const std::vector<std::string> sound = soundReady ? muxerOutputArguments(out) : soundOutputArguments(out);
    argv.insert(argv.end(), sound.begin(), sound.end());
    // The parts' records describe the parts, not the whole.
    argv.insert(argv.end(), {"-map_metadata", "-1", FfmpegWriter::plainFileArgument(partial)});

    ChildProcess child;
    // The pipe must exist before the child starts, so that ffmpeg can inherit its reading end. A
    // ready sound file needs none.
    if (!soundReady && !child.makeInputs(1)) {
        *error = std::string("cannot start ffmpeg: cannot make the pipe that feeds it: ") + std::strerror(errno);
        return false;
    }
    const int spawned = child.start(argv);
    if (spawned != 0) {
        *error = "cannot start ffmpeg: " +
                 (spawned == ENOENT ? std::string("not found (install ffmpeg)") : std::strerror(spawned));
        return false;
    }
    if (!soundReady) {
        // Any part's record would serve, as they agree by now. The sound is fed for record.range,
        // the whole render; record.span would cover this part's frames alone.
        const PartRecord& record = ordered.front()->record;
        RangeRequest range;
        range.seed = record.seed;
        range.music = record.music;
        range.dataDir = request.dataDir;
        range.fps = record.fps;
        // Stays false: the feed cannot be cancelled through this flag, and a signal is looked for
        // separately.
        const std::atomic<bool> never{false};
        // The interrupt is asked about even after a successful feed, as a signal may arrive at its
        // end. In that case error may be empty, and joinParts reports the signal instead.
        if (!feedRangeSound(&child, range, record.range, never, error) || interruptRequested()) {
            // ffmpeg is asked to end and given 5 seconds before it is killed, so that it no longer
            // writes when the files are cleared away.
            child.terminate();
            int code = 0;
            std::string how;
            if (!child.wait(5000, &code, &how)) child.kill();
            return false;
        }
    }
    int code = 0;
    std::string how;
    // With a ready sound file nothing was fed before this, so the limit of 600000 ms, or 10
    // minutes, covers the whole ffmpeg run.
    if (!child.wait(kFinishMs, &code, &how)) {
        child.kill();
        *error = "ffmpeg did not finish the joined file within " + std::to_string(kFinishMs / 1000) + " s";
        return false;
    }
    if (code != 0) {
        const std::string said = lastLineOf(child.errorTail());
        *error = "ffmpeg failed (" + how + ")" + (said.empty() ? "" : ": " + said);
        return false;
    }
    // Exit status 0 alone is not accepted: the file itself is checked before it may replace
    // anything.
    const std::string notAVideo = whyNotAVideo(partial);
    if (!notAVideo.empty()) {
        *error = "ffmpeg reported success, but " + partial + " is no video: " + notAVideo;
        return false;
    }
    // joinParts asked this before the parts were probed, and the join can take long; another
    // program may have put a file there since.
    const std::string notReplaceable = whyNotReplaceable(out);
    if (!notReplaceable.empty() || !sameFile(atStart, ownFileStatus(out))) {
        *error = "cannot move " + partial + " to " + out + ": " +
                 (notReplaceable.empty() ? "another file came to stand there while the parts were joined; the join "
                                           "stays in " + partial
                                         : notReplaceable);
        // The joined video is complete by now, so it is left under its partial name instead of
        // being removed with the other failures.
        staged.keep();
        return false;
    }
    if (!staged.commit()) {
        *error = "cannot move " + partial + " to " + out + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int joinParts(const JoinRequest& request) {
    const std::string& out = request.output;
    // A name with an unknown ending is a mistake in the command and gives status 2; the faults
    // found later give 1.
    if (videoContainerFor(out) == nullptr) {
        say("--join " + out + ": the name must end in " + videoContainerList());
        return 2;
    }
    const std::string notReplaceable = whyNotReplaceable(out);
    if (!notReplaceable.empty()) {
        say("cannot write " + out + ": " + notReplaceable);
        return 1;
    }
    for (const std::string& part : request.parts) {
        // ffmpeg's list holds one entry to a line, and the quoting in concatLine does not cover
        // line breaks.
        if (part.find_first_of("\r\n") != std::string::npos) {
            say("cannot join " + part + ": its name holds a line break, which ffmpeg's list of parts cannot hold");
            return 1;
        }
        const FileStatus status = fileStatus(part);
        // Compares the files rather than their names, so another spelling of the same path is
        // caught. A part that is missing passes here and is reported by probePart.
        if (status.kind == FileKind::Regular && sameFile(status, fileStatus(out))) {
            say("cannot join into " + out + ": it is one of the parts");
            return 1;
        }
    }
    // ffprobe's answers go to scratch files beside the output, removed at the end. The first part
    // in the given order that is at fault is named.
    std::vector<ProbedPart> parts;
    std::vector<std::string> faults;
    std::string fault;
    if (!probeParts(request.parts, FfmpegWriter::partialName(out) + ".probe", &parts, &faults, &fault)) {
        say("cannot write " + out + ": " + fault);
        return 1;
    }
    for (const std::string& line : faults)
        if (!line.empty()) {
            say(line);
            return 1;
        }
    if (!checkSet(request, parts, &fault)) {
        say(fault);
        return 1;
    }
    warnOfRenderers(parts);
    std::vector<const ProbedPart*> ordered;
    for (const ProbedPart& p : parts) ordered.push_back(&p);
    // Paths sorted by name can put part 10 before part 2, so the record's number decides. checkSet
    // has ruled out duplicates, which leaves one possible order.
    std::sort(ordered.begin(), ordered.end(),
              [](const ProbedPart* a, const ProbedPart* b) { return a->record.part < b->record.part; });

    // From here on a signal stops the join at the next sound frame; what was begun is removed.
    catchInterrupt();
    std::string error;
    if (!writeJoined(request, ordered, &error)) {
        // Asked before error is printed, because an interrupted writeJoined can return without a
        // reason.
        if (interruptRequested()) {
            say(std::string("interrupted by ") + interruptName() + " while joining; " + out + " was not written");
            // Flushed first, as the process is meant to end inside endAsInterrupted; the return
            // after it covers the case that it comes back.
            std::fflush(stderr);
            endAsInterrupted();
            return 1;
        }
        say(error);
        return 1;
    }
    const PartRecord& r = ordered.front()->record;
    say("wrote " + out + ": " + std::to_string(r.range.count()) + " frames at " + std::to_string(r.fps) + " fps, " +
        std::to_string(r.width) + "x" + std::to_string(r.height) + ", joined from " + std::to_string(r.parts) +
        " parts, with the sound of the whole");
    return 0;
}

int runJoin(const CommandLine& c) {
    // Should ffmpeg end early, writing sound into its pipe would raise a signal that ends this
    // process; with that ignored the write fails and can be reported.
    ignoreBrokenPipes();
    // soundFile stays empty on this path, so the join mixes and encodes the sound itself.
    JoinRequest request;
    request.output = c.joinFile;
    request.parts = c.joinParts;
    request.dataDir = c.dataDir;
    request.programVersion = c.programVersion;
    return joinParts(request);
}
