/*
 * Keeps the sound state and runs each source on its own clock, without decoding any samples.
 * Loading a clip reads just the WAVE header for its length and format and caches the result by
 * name. Sources advance with game time and decide for themselves when a clip ends, so they behave
 * the same with or without an output device. The device, when installed, is told of starts and
 * stops. Clips, mixer and listener share one state, which the registered reset replaces as a
 * whole.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>

#include "platform/assets/Resources.h"
#include "platform/core/Lifecycle.h"
#include "platform/runtime/Log.h"
#include "platform/time/Time.h"

namespace Engine::Audio {

namespace {

struct AudioState {
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    float listenerVolume = 1.0f;
    bool paused = false;
    // Indexed by the value of AudioChannel: Effects is 0, Music is 1.
    std::array<float, 2> channels{1.0f, 1.0f};
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Builds the number from little-endian bytes, whatever the byte order of the machine: 44 AC 00 00
// (hex) gives 44100.
std::uint32_t ReadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The format and data chunks of a RIFF WAVE file; false for anything else.
bool ReadWaveHeader(const std::filesystem::path& file, int& frequency, int& channels, float& length) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12)) return false;
    if (std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff + 8), 4) != "WAVE") {
        return false;
    }
    std::uint32_t byteRate = 0;
    bool haveFormat = false;
    // The limit on chunks keeps a malformed file from holding the loop for long.
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char header[8];
        if (!in.read(reinterpret_cast<char*>(header), 8)) return false;
        const std::string_view id(reinterpret_cast<char*>(header), 4);
        const std::uint32_t size = ReadU32(header + 4);
        if (id == "fmt ") {
            if (size < 16) return false;
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return false;
            channels = ReadU16(fmt + 2);
            frequency = static_cast<int>(ReadU32(fmt + 4));
            byteRate = ReadU32(fmt + 8);
            haveFormat = channels > 0 && frequency > 0 && byteRate > 0;
            // Skips what is left of the chunk, plus the pad byte that follows an odd size: 18
            // skips 2 bytes, and 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1u)), std::ios::cur);
        } else if (id == "data") {
            // The length is worked out from the byte rate, so the format must come before the
            // data.
            if (!haveFormat) return false;
            // 176400 bytes at 88200 bytes per second last 2 seconds. The size is the one the chunk
            // declares.
            length = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
    return false;
}

bool SafeName(std::string_view name) {
    if (name.empty()) return false;
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path) {
        // Refused wherever it stands, even in "Music/../Click", which would stay inside the
        // folder.
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    auto& clips = State().clips;
    // Failures are not cached, so a missing sound is looked for, and warned about, on each call. A
    // cached clip keeps its file even if the resources root changes.
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    if (!SafeName(name)) {
        Log::Warning("AudioClip: refused clip name \"" + std::string(name) + "\"");
        return nullptr;
    }
    const std::filesystem::path file = Resources::Root() / (std::string(name) + ".wav");
    int frequency = 0;
    int channels = 0;
    float length = 0.0f;
    if (!ReadWaveHeader(file, frequency, channels, length)) {
        Log::Warning("AudioClip: no readable sound \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::string(name), length, frequency, channels, file);
    clips.emplace(std::string(name), clip);
    return clip;
}

void AudioClip::ClearCacheForTests() { State().clips.clear(); }

float AudioMixer::GetVolume(AudioChannel channel) { return State().channels[static_cast<std::size_t>(channel)]; }
void AudioMixer::SetVolume(AudioChannel channel, float volume) {
    State().channels[static_cast<std::size_t>(channel)] = std::clamp(volume, 0.0f, 1.0f);
}

namespace {
std::shared_ptr<IAudioOutput>& Output() {
    static std::shared_ptr<IAudioOutput> output;
    return output;
}
}  // namespace

float AudioListener::volume() { return State().listenerVolume; }
void AudioListener::SetVolume(float volume) { State().listenerVolume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::pause() { return State().paused; }
void AudioListener::SetPause(bool paused) { State().paused = paused; }
const Engine::StaticState AudioListener::staticState{"AudioListener", [] {
    State() = AudioState{};
    // The output is held outside AudioState, so the assignment above does not reach it.
    AudioSource::SetOutput(nullptr);
}, Engine::StaticState::Owner::Engine};

void AudioSource::SetOutput(std::shared_ptr<IAudioOutput> output) { Output() = std::move(output); }

void AudioSource::Play() {
    // Without a clip nothing changes, not even the paused flag.
    if (!clip) return;
    // A restart replaces what the device was playing for this source.
    if (playing_ && Output()) Output()->OnStop(*this);
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    if (Output()) Output()->OnPlay(*this, *clip, false, 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot) return;
    // The device is called first because the next line moves the clip away. The main clip's time
    // and the paused flag are left alone.
    if (Output()) Output()->OnPlay(*this, *shot, true, volumeScale);
    shots_.push_back({std::move(shot), volumeScale, 0.0f});
}

void AudioSource::Stop() {
    // Read before the fields it depends on are cleared. The paused flag survives a Stop; Play
    // clears it.
    const bool wasPlaying = isPlaying();
    playing_ = false;
    time_ = 0.0f;
    shots_.clear();
    if (wasPlaying && Output()) Output()->OnStop(*this);
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0.0f;
    // The source's volume is a public field and can hold any value, so it is clamped here; the
    // other two are clamped when set. For example 0.5 * 0.5 * 1 gives 0.25.
    return std::clamp(volume, 0.0f, 1.0f) * AudioMixer::GetVolume(channel) * AudioListener::volume();
}

void AudioSource::Advance(float seconds) {
    // Written as a negation so that NaN is turned away too.
    if (paused_ || AudioListener::pause() || !(seconds > 0.0f)) return;
    // A negative pitch counts as 0: time stands still and nothing ends.
    const float step = seconds * std::max(0.0f, pitch);
    bool finished = false;
    if (playing_ && clip) {
        time_ += step;
        if (time_ >= clip->length()) {
            // A 2 second loop at 1.9 that advances by 0.3 reaches 2.2 and wraps to 0.2. A clip of
            // length 0 cannot wrap and finishes even when looping.
            if (loop && clip->length() > 0.0f) {
                time_ = std::fmod(time_, clip->length());
            } else {
                playing_ = false;
                time_ = 0.0f;
                finished = true;
            }
        }
    }
    for (Shot& shot : shots_) shot.time += step;
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [](const Shot& s) { return s.time >= s.clip->length(); }),
                 shots_.end());
    // Handlers run last, when the source's state is settled, so one of them can call Play again.
    // They are invoked from a local copy because a handler may change onFinished.
    if (finished) {
        const Event<AudioSource*> handlers = onFinished;
        Engine::Detail::Guarded(this, "onFinished", [&] { handlers.Invoke(this); });
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// Also drops running one-shots; with playOnAwake the next enable starts the clip from its
// beginning.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() { Advance(Time::deltaTime()); }

}  // namespace Engine::Audio
