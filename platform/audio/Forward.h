#pragma once
// Forward declarations of the audio module's types (platform/audio), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine::Audio {

enum class AudioChannel;
class AudioClip;
class AudioListener;
class AudioMixer;
class AudioSource;
class IAudioOutput;

}  // namespace Engine::Audio
