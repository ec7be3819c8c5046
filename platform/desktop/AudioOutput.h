#pragma once
// SdlAudioOutput: the audio sources played through SDL2_mixer.
//
// Open() opens the mixer on the default device (SDL_AUDIODRIVER=dummy in CI and tests) and
// installs itself as the sources' output; without a sound device it logs one warning and the game
// stays silent. Each Play and PlayOneShot starts the clip's WAV file on a free mixer channel
// (looping sources loop); Stop halts the source's channels. Update() (once per frame) follows the
// sources: the volume is the source's effective volume (times the one-shot's scale), a paused
// source or listener pauses its channels, and a channel whose source died, or whose clip the
// game's clock has ended, is halted.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Ref.h"

namespace Engine::Desktop {

class SdlAudioOutput : public Audio::IAudioOutput {
public:
    // The installed output, or null when no device could be opened.
    static std::shared_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;

    void OnPlay(Audio::AudioSource& source, const Audio::AudioClip& clip, bool oneShot, float volumeScale) override;
    void OnStop(Audio::AudioSource& source) override;
    void Update();
    // Closes the mixer and takes the output away from the sources.
    void Close();

    int playingChannels() const;

private:
    struct Playing {
        Ref<Audio::AudioSource> source;
        bool oneShot = false;
        float volumeScale = 1.0f;
    };
    SdlAudioOutput() = default;
    Mix_Chunk* ChunkOf(const Audio::AudioClip& clip);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, Playing> channels_;
};

}  // namespace Engine::Desktop
