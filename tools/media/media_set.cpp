/*
 * Turns a request for sample media into a finished folder, checking the request before anything is
 * created on disk. The cards are written first by one thread; then a small pool of threads takes
 * songs from a shared counter and synthesizes, masters and encodes each one. All output goes to a
 * temporary folder that a StagedPath renames into place as the last step. Failures travel upward
 * as false plus a one-line reason, and a cancel flag is polled between stages and between songs.
 */
#include "media/media_set.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "io/staged_path.h"  // Required for: StagedPath, the folder renamed into place
#include "media/credit_cards.h"
#include "media/jpeg_writer.h"
#include "media/mp3_writer.h"
#include "media/song_recipe.h"
#include "media/song_synth.h"
#include "shell/media_paths.h"  // Required for: songFileName

namespace fs = std::filesystem;

namespace {

// Synthesis, loudness measurement and encoding must share this rate; a mismatch would change the
// pitch and length of the songs.
constexpr int kSampleRate = 44100;
constexpr float kPeakCeiling = 0.891f;  // -1 dBFS leaves the mp3 encoder some headroom

// Returns false so that a caller can report and leave in one statement; a null error drops the
// message.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Without a flag the run cannot be cancelled.
bool cancelled(const MediaSetOptions& options) { return options.cancel && options.cancel->load(); }

// The folder may be new or an empty folder (rename() replaces an empty one); anything else is the
// user's and stays untouched.
bool checkTarget(const std::string& dir, std::string* error) {
    // lstat: rename() cannot put a folder in place of a link, even a link to an empty folder.
    struct stat status;
    if (::lstat(dir.c_str(), &status) != 0) {
        // A missing target is the normal case: the final rename creates it.
        if (errno == ENOENT) return true;
        return fail(error, dir + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(status.st_mode)) return fail(error, dir + ": exists and is not a folder");
    std::error_code ec;
    // A folder that cannot be read counts as not empty, so it is refused too.
    if (!fs::is_empty(dir, ec) || ec) return fail(error, dir + ": already exists and is not empty");
    return true;
}

// The temporary name is made by appending to this path, so "out/" must become "out" or the folder
// would be created inside the target. A lone "/" is kept for makeMediaSet to refuse.
std::string withoutTrailingSlashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Shared by the song workers: the mutex keeps their lines whole, and a null stream turns logging
// off.
class ProgressLog {
public:
    explicit ProgressLog(std::ostream* out) : out_(out) {}
    void line(const std::string& text) {
        if (!out_) return;
        std::lock_guard<std::mutex> lock(mutex_);
        *out_ << "make-media: " << text << '\n' << std::flush;
    }

private:
    std::ostream* out_;
    std::mutex mutex_;
};

// Stops at the first card that fails and leaves the earlier ones in the folder; makeMediaSet
// discards them with it.
bool writeCards(const std::string& folder, ProgressLog& log, std::string* error) {
    const std::string font = findCardFont();
    if (font.empty()) return fail(error, "no font found (install fonts-dejavu-core)");
    for (const CardSpec& card : sampleCards()) {
        std::vector<unsigned char> rgb;
        if (!renderCard(card, font, &rgb, error)) return false;
        JpegOptions options;
        options.quality = 92;
        if (!writeJpeg(folder + "/" + card.fileName, rgb.data(), card.width, card.height, 3, options, error))
            return false;
        log.line(card.fileName + " " + std::to_string(card.width) + "x" + std::to_string(card.height));
    }
    return true;
}

// Songs are independent, so any number of workers give the same files.
bool writeSongs(const std::string& folder, const std::vector<int>& songs, const MediaSetOptions& options,
                ProgressLog& log, std::string* error) {
    // Longest songs first, so the workers finish together; the files do not depend on the order.
    std::vector<int> order = songs;
    // Stable, so songs of equal length keep the requested order, as they all do when
    // options.seconds overrides the lengths.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sampleSongRecipe(a, options.seconds).seconds > sampleSongRecipe(b, options.seconds).seconds;
    });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::string firstError;
    auto work = [&] {
        for (;;) {
            // Checked before a song is taken, not during one, so a cancelled or failed run still
            // waits for the songs in progress.
            if (failed.load() || cancelled(options)) return;
            // The atomic increment gives each index to one worker. The counter runs past the end,
            // once per finishing worker, which the next check catches.
            const std::size_t index = next.fetch_add(1);
            if (index >= order.size()) return;
            const int number = order[index];
            MasteringResult mastering;
            std::string songError;
            // Song numbers start at 1 but file name indexes at 0, so song 1 asks for index 0.
            const std::string name = songFileName(number - 1);
            if (!writeSampleSong(folder + "/" + name, number, options.seconds, options.targetLufs, &mastering,
                                 &songError)) {
                std::lock_guard<std::mutex> lock(errorMutex);
                // When several songs fail, exchange lets just the first one store its reason.
                if (!failed.exchange(true)) firstError = songError;
                return;
            }
            const SongRecipe recipe = sampleSongRecipe(number, options.seconds);
            std::ostringstream text;
            text << std::fixed << std::setprecision(1) << name << " " << recipe.seconds << " s, " << recipe.bpm
                 << " bpm, " << mastering.loudness << " LUFS";
            log.line(text.str());
        }
    };
    // The calling thread works too, so one thread fewer is started. Eight threads for three songs
    // become three, and zero becomes one.
    const int threads = std::max(1, std::min<int>(options.threads, static_cast<int>(songs.size())));
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i) workers.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must end before it returns;
    // after the joins firstError can be read without the lock.
    for (std::thread& worker : workers) worker.join();
    if (failed.load()) return fail(error, firstError);
    // A cancelled run also ends here with true, so the caller has to check the flag again.
    return true;
}

}  // namespace

bool writeSampleSong(const std::string& path, int number, double seconds, double targetLufs, MasteringResult* mastering,
                     std::string* error) {
    // Must come before sampleSongRecipe, which throws for a number out of range.
    if (number < 1 || number > kSampleSongCount) return fail(error, "no sample song " + std::to_string(number));
    const SongRecipe recipe = sampleSongRecipe(number, seconds);
    std::vector<float> samples = synthesizeSong(recipe, kSampleRate);
    if (samples.empty()) return fail(error, path + ": the song is empty");
    MasteringResult result = masterToLoudness(samples, 2, kSampleRate, targetLufs, kPeakCeiling);
    if (mastering) *mastering = result;
    // Catches both the -infinity of a silent song and the NaN of a failed measurement, before the
    // mp3 file is created.
    if (!std::isfinite(result.loudness)) return fail(error, path + ": the song is silent");
    Mp3Options options;
    options.sampleRate = kSampleRate;
    options.channels = 2;
    // LAME's quality 7 encodes about twice as fast as its default 5 and is still clean at 192 kbit/s;
    // the encoder is most of the tool's running time.
    options.encoderQuality = 7;
    // The encoder counts frames, not floats: one second of stereo is 88200 samples but 44100
    // frames.
    return writeMp3(path, samples.data(), samples.size() / 2, options, error);
}

bool makeMediaSet(const std::string& requestedDir, const MediaSetOptions& options, std::ostream* progress,
                  std::string* error) {
    const auto started = std::chrono::steady_clock::now();
    const std::string dir = withoutTrailingSlashes(requestedDir);
    if (dir.empty() || dir == "/") return fail(error, "'" + requestedDir + "' cannot be the data folder");
    std::vector<int> songs = options.songs;
    if (songs.empty())
        for (int number = 1; number <= kSampleSongCount; ++number) songs.push_back(number);
    for (int number : songs)
        if (number < 1 || number > kSampleSongCount)
            return fail(error, "no song " + std::to_string(number) + " (songs are 1.." +
                                   std::to_string(kSampleSongCount) + ")");
    // Written as a negated comparison so that NaN is refused as well. Zero passes and means each
    // song's own length.
    if (!(options.seconds >= 0.0) || options.seconds > 3600.0)
        return fail(error, "song length out of range: " + std::to_string(options.seconds) + " s");
    if (!checkTarget(dir, error)) return false;

    // A sibling of the target lies in the same parent folder, so the final rename needs no
    // copying. mkdtemp replaces the X characters in place.
    std::string pattern = dir + ".partial-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return fail(error, "cannot create a folder next to " + dir + ": " + std::strerror(errno));
    const std::string temporary = pattern;
    StagedPath staged(dir, temporary, StagedPath::Kind::Folder);
    // Once the temporary folder exists, a failed step has to leave through here so that the folder
    // is discarded.
    auto abandon = [&](const std::string& reason) {
        staged.discard();
        return fail(error, reason);
    };

    ProgressLog log(progress);
    std::string stepError;
    if (!writeCards(temporary, log, &stepError)) return abandon(stepError);
    if (cancelled(options)) return abandon("interrupted");
    if (!writeSongs(temporary, songs, options, log, &stepError)) return abandon(stepError);
    // writeSongs reports success when cancelled, so this check keeps an incomplete set from being
    // renamed into place.
    if (cancelled(options)) return abandon("interrupted");
    // mkdtemp makes the folder private (0700); a data folder gets the modes mkdir would give it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.c_str(), 0777 & ~mask);
    if (!staged.commit()) return fail(error, "cannot rename " + temporary + " to " + dir + ": " + std::strerror(errno));

    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << "wrote " << songs.size() << " songs and " << sampleCards().size()
         << " pictures into " << dir << " in " << elapsed << " s";
    log.line(text.str());
    return true;
}
