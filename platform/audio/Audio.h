#pragma once
// Sound as plain data: clips, sources, the listener and a mixer of music and effects channels.
//
// AudioClip::Load(name) reads "<name>.wav" under the resources folder (a plain relative name:
// absolute names and ".." are refused) and keeps its length, frequency and channels; a missing or
// unreadable file logs a warning and gives null. Clips are cached by name. The desktop back end
// plays the file through its mixer; headless the clip is silent and only its length counts.
//
// AudioSource: clip, volume (0..1), pitch, loop, mute, playOnAwake (false), channel (Effects or
// Music). Play() starts the clip from its start; time advances with game time times pitch; a clip
// that is not looping ends at its length (isPlaying false, then onFinished). PlayOneShot(clip,
// volumeScale) plays a clip over whatever plays, also counted by isPlaying until it ends. Stop()
// ends everything without onFinished. While AudioListener is paused nothing advances.
// The effective volume of a source is volume * its channel's volume * AudioListener's volume
// (0 when muted); the back end reads it through effectiveVolume().
// onFinished handlers are isolated like the engine's callbacks.
// A sound device (IAudioOutput, installed by the desktop back end with AudioSource::SetOutput)
// hears each Play, PlayOneShot and Stop as it happens and reads the sources' state each frame;
// headless there is none.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"

namespace Engine::Audio {

class AudioClip {
public:
    AudioClip(std::string name, float length, int frequency, int channels, std::filesystem::path file = {})
        : name_(std::move(name)), length_(length), frequency_(frequency), channels_(channels), file_(std::move(file)) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const std::filesystem::path& file() const { return file_; }

    static std::shared_ptr<AudioClip> Load(std::string_view name);
    static void ClearCacheForTests();

private:
    std::string name_;
    float length_;
    int frequency_;
    int channels_;
    std::filesystem::path file_;
};

enum class AudioChannel { Effects, Music };

class AudioMixer {
public:
    AudioMixer() = delete;
    static float GetVolume(AudioChannel channel);
    static void SetVolume(AudioChannel channel, float volume);  // clamped to 0..1
};

class AudioListener : public Behaviour {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

class AudioSource;

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    virtual void OnPlay(AudioSource& source, const AudioClip& clip, bool oneShot, float volumeScale) = 0;
    virtual void OnStop(AudioSource& source) = 0;
};

class AudioSource : public Behaviour {
public:
    // Null takes the device away (headless).
    static void SetOutput(std::shared_ptr<IAudioOutput> output);

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    AudioChannel channel = AudioChannel::Effects;
    Event<AudioSource*> onFinished;

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1.0f);
    void Stop();
    void Pause() { paused_ = true; }
    void UnPause() { paused_ = false; }

    bool isPlaying() const { return playing_ || !shots_.empty(); }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    float effectiveVolume() const;
    // Advances by `seconds` of game time (Update calls it with the frame's).
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Shot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        float time;
    };
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    std::vector<Shot> shots_;
};

}  // namespace Engine::Audio
