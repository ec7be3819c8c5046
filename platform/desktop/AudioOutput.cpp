/*
 * Plays the game's audio sources on mixer channels and keeps the two in step. Opening installs the
 * object as the sources' output; from then on a play request loads or reuses a decoded chunk,
 * starts it on a free channel and records which source owns that channel. The per-frame update
 * walks those records to adjust volume and pause state and to drop finished entries. Chunks are
 * shared by all channels playing the same file and live until closing.
 */
#include "platform/desktop/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/runtime/Log.h"

namespace Engine::Desktop {

namespace {

constexpr const char* kSilent = "no sound device: the game plays silently";

// Whether the machine has anything to play sound on: a sound server of the session or a sound
// card. Without either, opening the audio device achieves nothing but a page of the audio
// libraries' own complaints on the console.
bool SoundDeviceLikely() {
    // A driver named in the environment settles the question without probing; a variable that is
    // set but empty counts as unset.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    std::error_code error;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path folder(runtime);
        if (std::filesystem::exists(folder / "pulse" / "native", error) ||
            std::filesystem::exists(folder / "pipewire-0", error)) {
            return true;
        }
    }
    // With the error code a missing folder yields an empty loop instead of an exception. Names
    // such as pcmC0D0p are ALSA sound streams; other entries, such as timer, do not count.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        if (entry.path().filename().string().starts_with("pcmC")) return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    if (!SoundDeviceLikely()) {
        Log::Info(kSilent, nullptr);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(kSilent, nullptr);
        return nullptr;
    }
    // Stereo at 44100 Hz with a buffer of 1024 sample frames, about 23 ms of sound.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // No object exists yet whose Close would undo the subsystem start, so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Log::Warning(kSilent, nullptr);
        return nullptr;
    }
    // At most 32 sounds play at once; OnPlay drops a further one.
    Mix_AllocateChannels(32);
    std::shared_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    // Set before the output is installed, because OnPlay ignores requests while it is false.
    output->open_ = true;
    Audio::AudioSource::SetOutput(output);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() { Close(); }

void SdlAudioOutput::Close() {
    // Makes a second call harmless, as when the destructor follows an explicit Close.
    if (!open_) return;
    open_ = false;
    // Channels stop before their chunks are freed, and chunks are freed before the mixer closes,
    // since each step still uses what the next one removes.
    Mix_HaltChannel(-1);
    channels_.clear();
    for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::ChunkOf(const Audio::AudioClip& clip) {
    const std::string file = clip.file().string();
    if (file.empty()) return nullptr;
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    // The file is closed here whatever the decoder makes of it (it would not close it on failure).
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        chunk = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    if (!chunk) Log::Warning("Cannot play the sound " + file + ": " + Mix_GetError(), nullptr);
    // A clip that cannot be decoded is remembered as such, so it warns once.
    chunks_.emplace(file, chunk);
    return chunk;
}

void SdlAudioOutput::OnPlay(Audio::AudioSource& source, const Audio::AudioClip& clip, bool oneShot, float volumeScale) {
    if (!open_) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    // The first -1 picks any free channel; the loop count is -1 for endless and 0 for a single
    // pass. A one-shot plays once even on a looping source.
    const int channel = Mix_PlayChannel(-1, chunk, source.loop && !oneShot ? -1 : 0);
    if (channel < 0) return;  // every channel busy: the sound is dropped, as a device would
    // Assignment replaces a leftover record when the mixer reuses a finished channel before Update
    // has removed it.
    channels_[channel] = Playing{Ref<Audio::AudioSource>(&source), oneShot, volumeScale};
    // An effective volume of 0.5 with a scale of 0.5 gives 0.25, or 32 of the mixer's 128 steps.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(source.effectiveVolume() * volumeScale, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioOutput::OnStop(Audio::AudioSource& source) {
    for (auto it = channels_.begin(); it != channels_.end();) {
        if (it->second.source.Get() == &source) {
            Mix_HaltChannel(it->first);
            it = channels_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlAudioOutput::Update() {
    if (!open_) return;
    for (auto it = channels_.begin(); it != channels_.end();) {
        const int channel = it->first;
        Audio::AudioSource* source = it->second.source.Get();
        // A one-shot does not depend on isPlaying, so it runs to the end of its chunk unless its
        // source dies or is stopped.
        const bool ended = !source || (!it->second.oneShot && !source->isPlaying());
        // A paused channel still counts as playing for the mixer, so pausing does not lose its
        // record.
        if (ended || Mix_Playing(channel) == 0) {
            if (ended) Mix_HaltChannel(channel);
            it = channels_.erase(it);
            continue;
        }
        Mix_Volume(channel, static_cast<int>(std::lround(
                                std::clamp(source->effectiveVolume() * it->second.volumeScale, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        if (source->isPaused() || Audio::AudioListener::pause()) {
            Mix_Pause(channel);
        } else {
            Mix_Resume(channel);
        }
        ++it;
    }
}

// Counts records, so a sound that has just finished is included until the next Update.
int SdlAudioOutput::playingChannels() const { return static_cast<int>(channels_.size()); }

}  // namespace Engine::Desktop
