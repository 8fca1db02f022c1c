/*
 * Plays songs through one process-wide mixer, which is either pulled by an audio device or
 * advanced by hand for offline rendering. Loading gives a track its decoder; playing lends the
 * mixer a raw pointer to that decoder and keeps the channel number that comes back. Later volume,
 * pause and spectrum calls look the channel up afresh and leave the mixer alone once it is void.
 * The sound system has to run before a song is loaded, since a load without one keeps only the
 * length.
 */
#include "audio/sound.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "audio/audio_device.h"
#include "audio/fft_spectrum.h"
#include "audio/mixer.h"
#include "audio/mp3_stream.h"
#include "audio/track_stream.h"
#include "os/printable_name.h"

// The public header spells these numbers out itself, so a change on one side alone must stop the
// build.
static_assert(Sound::kChannels == Mixer::kChannels, "one channel count");
static_assert(Sound::kSampleRate == Mixer::kRate && Mixer::kRate == Mp3Stream::kRate, "one mixing rate");

namespace {

// The class-wide state: the instance, and the sound system that init() or initOffline() starts.
struct SoundSystem {
    explicit SoundSystem(bool live) : mixer(live) {}
    Mixer mixer;
    std::unique_ptr<AudioDevice> device;  // null offline; destroyed before the mixer it pulls from
    SpectrumAnalyser analyser;
    bool offline() const { return device == nullptr; }
};

Sound* instance = nullptr;
bool instanceExists = false;
// A plain pointer on purpose: a system the program never destroys keeps running until the process
// ends, instead of being torn down during static destruction while SDL may already be gone.
SoundSystem* soundSystem = nullptr;
unsigned systemGeneration = 0;  // bumped per system, so channels of a destroyed one count as gone

// The single test of whether a track's channel may still be used. A channel 5 given by system 1
// reads as -1 once system 2 runs, so a stale number cannot touch another song. A result of 0 or
// more also proves that soundSystem and track->stream are not null, which callers rely on.
int channelOf(const Track* track) {
    if (track == nullptr || soundSystem == nullptr || track->stream == nullptr) return -1;
    const TrackStream& s = *track->stream;
    return s.systemGeneration == systemGeneration ? s.channel : -1;
}

std::mutex warningGuard;
bool eachFaultOnce = false;         // Sound::nameEachFaultOnce
std::set<std::string> faultsNamed;  // the lines said so far, then

void warn(const std::string& path, const std::string& what) {
    const std::string line = "halcyone: song \"" + printableName(path) + "\": " + what + "\n";
    const std::lock_guard<std::mutex> lock(warningGuard);
    // Lines are remembered only while the switch is on, so a fault named before it is named once
    // more afterwards.
    if (!eachFaultOnce || faultsNamed.insert(line).second) std::fputs(line.c_str(), stderr);
}

// A decoder that gave up in the middle of a song says so once, from the frame loop's thread.
void reportDecodeError(Track* track, int channel) {
    const std::string error = soundSystem->mixer.takeDecodeError(channel);
    if (error.empty() || track->stream->warned) return;
    track->stream->warned = true;
    warn(track->stream->path, error + "; the rest is silent");
}

// Only the mixer gets the clamped value: 1.5 plays as 1, while the track keeps 1.5.
float audibleVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // NaN too
    return volume < 1.0f ? volume : 1.0f;
}

bool startSystem(bool live, const std::string& deviceName, std::string* reason) {
    if (soundSystem != nullptr) {
        if (!live || !soundSystem->offline()) return true;
        *reason = "an offline sound system is running already";
        return false;
    }
    // Held locally until everything has succeeded, so a device that fails to open leaves the
    // globals and the generation untouched.
    std::unique_ptr<SoundSystem> system;
    try {
        system.reset(new SoundSystem(live));
    } catch (const std::bad_alloc&) {
        *reason = "out of memory for the sound system";
        return false;
    }
    if (live) {
        system->device = AudioDevice::open(system->mixer, deviceName, reason);
        if (system->device == nullptr) return false;
        system->mixer.setDeviceBufferFrames(system->device->bufferFrames());
    }
    ++systemGeneration;
    soundSystem = system.release();
    return true;
}

}  // namespace

Track::Track() = default;

Track::~Track() { release(); }

bool Track::load(const char* path) {
    // The old song goes first, so a failed load leaves the track empty rather than still holding
    // the previous one.
    release();
    const std::string name = path != nullptr ? path : "";
    std::string reason, warning;
    std::unique_ptr<Mp3Stream> decoder = path != nullptr ? Mp3Stream::open(name, &reason, &warning) : nullptr;
    if (decoder == nullptr) {
        if (path == nullptr) reason = "no file name";
        warn(name,
             "cannot be played: " + reason + "; its part runs " + std::to_string(kFallbackLengthMs) + " ms in silence");
        lengthMs = kFallbackLengthMs;
        return false;
    }
    if (!warning.empty()) warn(name, warning + "; it plays what decodes");
    lengthMs = decoder->lengthMs();
    if (soundSystem == nullptr) return false;  // music off: only the length was wanted
    stream.reset(new TrackStream());
    stream->path = name;
    stream->decoder = std::move(decoder);
    // A song already named as damaged stays quiet if its decoder later gives up.
    stream->warned = !warning.empty();
    return true;
}

void Track::play() {
    if (soundSystem == nullptr || stream == nullptr || stream->decoder == nullptr) return;
    const int old = channelOf(this);
    // The old channel must let go of the decoder before a new one is given the same pointer.
    if (old >= 0) soundSystem->mixer.stop(old);
    stream->channel = soundSystem->mixer.play(stream->decoder.get(), audibleVolume(volume));
    stream->systemGeneration = systemGeneration;
    // A negative channel from the mixer leaves the track loaded but silent, and play() can be
    // tried again.
    hasChannel = stream->channel >= 0;
}

void Track::setPaused(bool paused) {
    const int channel = channelOf(this);
    if (channel >= 0) soundSystem->mixer.setPaused(channel, paused);
}

// With the sound system gone, or replaced since play(), there is no channel to stop and only the
// decoder is freed.
void Track::release() {
    const int channel = channelOf(this);
    if (channel >= 0) soundSystem->mixer.stop(channel);
    stream.reset();  // the decoder is closed only once the mixer no longer reads it
    hasChannel = false;
}

Sound* Sound::create() {
    if (instanceExists) throw "One instance of class Sound allready running";
    instance = new (std::nothrow) Sound();
    if (instance == nullptr) throw "Sound::create(): Memory allocation error";
    // Set only after the allocation, so create() can be called again when that failed.
    instanceExists = true;
    return instance;
}

namespace {
bool startSystemOrSay(bool live, const std::string& deviceName) {
    std::string reason;
    if (startSystem(live, deviceName, &reason)) return true;
    if (!reason.empty()) std::fprintf(stderr, "halcyone: %s\n", printableName(reason).c_str());
    return false;
}
}  // namespace

bool Sound::init() { return startSystemOrSay(true, std::string()); }

bool Sound::init(const std::string& deviceName) { return startSystemOrSay(true, deviceName); }

bool Sound::init(const std::string& deviceName, std::string* reason) { return startSystem(true, deviceName, reason); }

// A system that is already running, live or offline, gives false without a line on stderr.
bool Sound::initOffline() { return soundSystem == nullptr && startSystemOrSay(false, std::string()); }

void Sound::setVolume(Track* track, float volume) {
    if (track == nullptr) return;
    // Stored before the channel is looked up, so a volume set on a silent track applies at its
    // next play().
    track->volume = volume;
    const int channel = channelOf(track);
    if (channel < 0) return;
    soundSystem->mixer.setVolume(channel, audibleVolume(volume));
    // Decode errors surface only here and in getSpectrum(); a track that gets neither call never
    // reports one.
    reportDecodeError(track, channel);
}

void Sound::getSpectrum(Track* track, float* values, int count) {
    const int channel = channelOf(track);
    if (channel < 0 || values == nullptr || count <= 0) return;
    float heard[SpectrumAnalyser::kWindow];
    // When the mixer has nothing to copy, the caller's values stay as they were.
    if (!soundSystem->mixer.copyHeard(channel, heard, SpectrumAnalyser::kWindow)) return;
    soundSystem->analyser.analyse(heard, values, count);
    reportDecodeError(track, channel);
}

void Sound::destroy() {
    // Tracks may outlive this: their channels become void, but their decoders remain and can be
    // played on a later system.
    delete soundSystem;  // the device stops calling back before the mixer goes
    soundSystem = nullptr;
    if (instanceExists) {
        instanceExists = false;
        delete instance;
        instance = nullptr;
    }
}

void Sound::mixOffline(float* interleavedStereo, int frames) {
    if (interleavedStereo == nullptr || frames <= 0) return;
    if (soundSystem == nullptr || !soundSystem->offline()) {
        // Two floats per frame, so 1024 frames clear 8192 bytes.
        std::memset(interleavedStereo, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
        return;
    }
    soundSystem->mixer.mix(interleavedStereo, frames);
}

std::int64_t Sound::framesMixed() { return soundSystem != nullptr ? soundSystem->mixer.framesMixed() : 0; }

void Sound::nameEachFaultOnce() {
    // warn() reads the flag under this same lock.
    const std::lock_guard<std::mutex> lock(warningGuard);
    eachFaultOnce = true;
}
