/*
 * Opens an SDL output device whose callback draws its sound from the Mixer, on SDL's audio thread.
 * Both open() forms start the audio system, open a device, note its buffer size and driver, and
 * then unpause it; the destructor undoes this in reverse. The form without a name retries on the
 * dummy driver. The callback holds the Mixer by bare pointer, so the Mixer must outlive the
 * device.
 */
#include "audio/audio_device.h"

#include <SDL.h>

#include <cstdio>

#include "audio/mixer.h"

namespace {

// SDL counts bytes while the mixer counts frames of two floats: 8192 bytes make 1024 frames.
void pull(void* userdata, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(userdata);
    mixer->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

SDL_AudioDeviceID openDevice(Mixer& mixer, SDL_AudioSpec* obtained, const char* name = nullptr) {
    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = Mixer::kBufferFrames;
    wanted.callback = pull;
    wanted.userdata = &mixer;
    // No changes allowed: SDL converts to whatever the hardware wants, and the callback always sees
    // 1024 frames of 44.1 kHz stereo float.
    return SDL_OpenAudioDevice(name, 0, &wanted, obtained, 0);
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(Mixer& mixer, std::string* reason) {
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    // Signals are the program's own business, not a quit event nobody may read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    device->viaSubsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_AudioSpec obtained{};
    if (device->viaSubsystem_) device->id_ = openDevice(mixer, &obtained);
    if (device->id_ == 0) {
        // Copied now, because the dummy attempt below can overwrite SDL's error text.
        const std::string why = SDL_GetError();
        // This closes the failed driver but leaves SDL's subsystem count raised, so viaSubsystem_
        // stays true and SDL_QuitSubSystem balances it later.
        if (device->viaSubsystem_) SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) device->id_ = openDevice(mixer, &obtained);
        if (device->id_ == 0) {
            *reason = "cannot open an audio device (" + why + "), nor the dummy one (" + SDL_GetError() + ")";
            if (device->viaSubsystem_)
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            else
                SDL_AudioQuit();
            device->viaSubsystem_ = false;
            return nullptr;
        }
        std::fprintf(stderr, "halcyone: no audio device (%s); the music plays silently on the dummy driver\n",
                     why.c_str());
    }
    device->bufferFrames_ = obtained.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver != nullptr ? driver : "";
    // SDL opens devices paused, so the first callback comes only after this call.
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::open(Mixer& mixer, const std::string& name, std::string* reason) {
    // An empty name means the default device, with the dummy fallback.
    if (name.empty()) return open(mixer, reason);
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *reason = std::string("cannot start the audio system: ") + SDL_GetError();
        return nullptr;
    }
    device->viaSubsystem_ = true;
    SDL_AudioSpec obtained{};
    device->id_ = openDevice(mixer, &obtained, name.c_str());
    if (device->id_ == 0) {
        *reason = "cannot open the audio device '" + name + "': " + SDL_GetError() + " (see --audio-device list)";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device->viaSubsystem_ = false;
        return nullptr;
    }
    device->bufferFrames_ = obtained.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver != nullptr ? driver : "";
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

bool AudioDevice::outputNames(std::vector<std::string>* names, std::string* driver, std::string* reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *reason = std::string("cannot start the audio system: ") + SDL_GetError();
        return false;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    *driver = current != nullptr ? current : "";
    // SDL gives -1 when it cannot list devices; the loop is then skipped and the call still
    // succeeds with no names added.
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        if (name != nullptr) names->push_back(name);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return true;
}

AudioDevice::~AudioDevice() {
    // A failed open() has already shut audio down itself.
    if (id_ == 0) return;
    // Waits for a running callback to finish, so it comes before audio shuts down.
    SDL_CloseAudioDevice(id_);
    if (viaSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        SDL_AudioQuit();
    }
}
