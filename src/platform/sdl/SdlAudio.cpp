/*
 * Plays music and sound clips through SDL_mixer while keeping the timing the game sees apart from
 * the device. Open starts the mixer or returns null; the object then owns one music player and a
 * fixed set of channel players. A channel player gets its clip from the shared cache through
 * ClipFor and, at Play, a resampled copy through Pitched. Both kinds of player run a ClipClock
 * beside the mixer, and IsPlaying answers from that clock and the length in the file's header.
 * Players point into the cache, so they are destroyed before it.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/AudioClipLength.h"
#include "platform/ClipClock.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/PackageFiles.h"

namespace {
// Maps 0 to 1 onto the mixer's whole steps, with anything outside held at the ends: 0.5 gives 64
// of 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

class SdlAudio::MusicPlayer : public AudioPlayer {
public:
    MusicPlayer() { loop_ = true; }
    ~MusicPlayer() override { Free(); }

    void Load(const std::string& packagePath) override {
        // Loading the track already held changes nothing, so it plays on. The test for music_ is
        // needed because Free leaves clipPath_ as it was.
        if (packagePath == clipPath_ && music_) return;
        std::vector<std::uint8_t> bytes = PackageFiles::ReadBytes(packagePath);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes the mixer close the stream itself, also when loading fails.
        Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!music) throw GameError("Music could not be loaded: " + packagePath + " (" + Mix_GetError() + ")");
        float length = 0.0f;
        try {
            length = AudioClipLength(bytes, packagePath);
        } catch (...) {
            // Nothing owns the new music yet, so it has to be freed before the error goes on.
            Mix_FreeMusic(music);
            throw;
        }
        // Everything that can throw lies above, so a failed load leaves the old track playing. The
        // old music must go before its bytes are replaced in the next step; moving the vector
        // keeps the buffer's address, which the new stream already holds.
        Free();
        bytes_ = std::move(bytes); // the stream reads from these bytes while it plays
        music_ = music;
        clipPath_ = packagePath;
        length_ = length;
    }
    void Play() override {
        if (!music_) return;
        Mix_VolumeMusic(MixVolume(AudibleVolume()));
        // Music counts how often it plays, so 1 is once; a channel counts the repeats after the
        // first time, so ChannelPlayer passes 0 for the same.
        Mix_PlayMusic(music_, loop_ ? -1 : 1);
        clock_.Start(pitch_);
    }
    void Stop() override {
        Mix_HaltMusic();
        clock_.Stop();
    }
    void Rewind() override {
        clock_.Rewind(pitch_);
        // The clock is rewound in either case, the device only while it has music playing.
        if (music_ && Mix_PlayingMusic()) Mix_RewindMusic();
    }
    // The game clock's answer, not the device's: what the game does next must not depend on
    // the sound card (a replay has none).
    bool IsPlaying() const override { return music_ && clock_.IsPlaying(length_, loop_); }
    float ClipLength() const override { return music_ ? length_ : 0.0f; }

protected:
    void OnSettingsChanged() override {
        Mix_VolumeMusic(MixVolume(AudibleVolume()));
        // No resampled copy is made for music: the pitch goes to the clock alone.
        clock_.SetPitch(pitch_);
    }

private:
    // Halts before freeing, and runs from the destructor's body, while bytes_ still exists for the
    // stream to read.
    void Free() {
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
            clock_.Stop();
        }
    }
    Mix_Music* music_ = nullptr;
    std::vector<std::uint8_t> bytes_;
    float length_ = 0.0f; // from the file's header, as the silent players read it
    ClipClock clock_;
};

// Plays one clip at a time on its own mixer channel. The clip belongs to the owner's cache and is
// only pointed at, so cached clips must stay where they are while a player lives; the clock
// decides whether the clip counts as playing.
class SdlAudio::ChannelPlayer : public AudioPlayer {
public:
    ChannelPlayer(SdlAudio& owner, int mixChannel) : owner_(owner), mixChannel_(mixChannel) {}

    void Load(const std::string& packagePath) override {
        if (packagePath == clipPath_ && clip_) return;
        // Comes before Stop because it can throw: the old clip then stays loaded and goes on
        // playing.
        Clip& clip = owner_.ClipFor(packagePath);
        Stop(); // a new clip replaces the old one
        clip_ = &clip;
        clipPath_ = packagePath;
    }
    void Play() override {
        if (!clip_) return;
        // The copy for the pitch is picked here, so a pitch changed during a clip is heard from
        // the next Play.
        Mix_Chunk* chunk = owner_.Pitched(*clip_, pitch_);
        Mix_Volume(mixChannel_, MixVolume(AudibleVolume()));
        Mix_PlayChannel(mixChannel_, chunk, loop_ ? -1 : 0);
        clock_.Start(pitch_);
    }
    void Stop() override {
        Mix_HaltChannel(mixChannel_);
        clock_.Stop();
    }
    void Rewind() override {
        // Starting again on the same channel replaces what sounds there; a clip that has ended
        // stays silent.
        if (IsPlaying()) Play();
    }
    // The game clock's answer, not the device's: a routine that waits for a clip to end waits
    // the same frames with a sound card, without one, and in a replay.
    bool IsPlaying() const override { return clip_ && clock_.IsPlaying(clip_->length, loop_); }
    float ClipLength() const override { return clip_ ? clip_->length : 0.0f; }

protected:
    void OnSettingsChanged() override {
        Mix_Volume(mixChannel_, MixVolume(AudibleVolume()));
        clock_.SetPitch(pitch_);
    }

private:
    SdlAudio& owner_;
    int mixChannel_;
    Clip* clip_ = nullptr;
    ClipClock clock_;
};

// Null is an ordinary result, meaning the game runs without sound. Each failure undoes the steps
// before it, so the audio subsystem is not left running.
std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound device; playing silently: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No sound device; playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(ChannelCount);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::SdlAudio() {
    // Asks what the mixer really opened, which may differ from what Open requested; Pitched reads
    // samples by this format and channel count.
    Mix_QuerySpec(&frequency_, &format_, &channelsOut_);
    music_ = std::make_unique<MusicPlayer>();
    for (int i = 0; i < ChannelCount; ++i) channels_[static_cast<std::size_t>(i)] = std::make_unique<ChannelPlayer>(*this, i);
}

SdlAudio::~SdlAudio() {
    // -1 stands for all channels: no chunk may be sounding when it is freed below.
    Mix_HaltChannel(-1);
    // The music and the players go while the mixer is still open, and the players before the clips
    // they point to. The shutdown then runs in the reverse order of Open.
    music_.reset();
    for (auto& c : channels_) c.reset();
    for (auto& [path, clip] : clips_) {
        for (auto& [pitch, chunk] : clip.pitched) Mix_FreeChunk(chunk);
        Mix_FreeChunk(clip.chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioPlayer& SdlAudio::Music() { return *music_; }

AudioPlayer& SdlAudio::Channel(int channel) {
    // The game counts channels from 1, the array and the mixer from 0: channel 1 is mixer channel
    // 0.
    if (channel < 1 || channel > ChannelCount) throw GameError("No audio channel " + std::to_string(channel));
    return *channels_[static_cast<std::size_t>(channel - 1)];
}

// Each file is read and decoded once, then kept until the SdlAudio goes. A failed load throws
// before anything enters the cache, so a later call tries again.
SdlAudio::Clip& SdlAudio::ClipFor(const std::string& packagePath) {
    if (auto it = clips_.find(packagePath); it != clips_.end()) return it->second;
    const std::vector<std::uint8_t> bytes = PackageFiles::ReadBytes(packagePath);
    // The length the game times itself by comes from the file's header, exactly as the silent
    // players read it, not from the decoded samples at the device's rate.
    const float length = AudioClipLength(bytes, packagePath);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Decodes the whole sound into memory of its own, so unlike music the file's bytes need not be
    // kept.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) throw GameError("Sound could not be loaded: " + packagePath + " (" + Mix_GetError() + ")");
    return clips_.emplace(packagePath, Clip{chunk, {}, length}).first->second;
}

Mix_Chunk* SdlAudio::Pitched(Clip& clip, float pitch) {
    // Copies are kept by hundredths of pitch: 1.5 is key 150, and 1.004 rounds to 100 and plays
    // the original. The step below comes from the key and not from `pitch`, so all pitches that
    // share a copy sound alike.
    const int key = static_cast<int>(std::lround(pitch * 100.0f));
    // The resampling reads 16-bit samples only; in another format the clip plays at its own pitch.
    if (key == 100 || format_ != AUDIO_S16SYS) return clip.chunk;
    if (auto it = clip.pitched.find(key); it != clip.pitched.end()) return it->second;
    // Resample by linear interpolation: played at the device rate, the copy sounds `pitch`
    // times higher and lasts 1/pitch as long.
    const int channels = channelsOut_;
    const auto* in = reinterpret_cast<const std::int16_t*>(clip.chunk->abuf);
    // A frame is one sample for each channel, so 4 bytes in stereo.
    const std::size_t inFrames = clip.chunk->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
    const double step = key / 100.0;
    // At pitch 1.5, 3000 frames become 2000.
    const auto outFrames = static_cast<std::size_t>(std::floor(inFrames / step));
    const std::size_t outBytes = outFrames * static_cast<std::size_t>(channels) * sizeof(std::int16_t);
    // SDL's allocator is needed because Mix_FreeChunk later frees this buffer; the minimum avoids
    // asking for zero bytes.
    auto* out = static_cast<std::int16_t*>(SDL_malloc(std::max<std::size_t>(outBytes, 4)));
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double pos = f * step;
        const auto i0 = static_cast<std::size_t>(pos);
        // The last frame has no successor and blends with itself: at pitch 0.5, 100 frames become
        // 200, and the last one, at 99.5, would otherwise read frame 100.
        const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        const double t = pos - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i0 * channels + c], b = in[i1 * channels + c];
            // Channels are interleaved, so each blends with its own sample in the next frame; at
            // position 1.5 the result is the mean of frames 1 and 2.
            out[f * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    // Wraps the samples without copying them, so `out` must live as long as the chunk.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(outBytes));
    if (!chunk) {
        SDL_free(out);
        // The unpitched clip is better than none. The failure is not remembered, so the next call
        // tries again.
        return clip.chunk;
    }
    chunk->allocated = 1; // Mix_FreeChunk frees the samples too
    clip.pitched.emplace(key, chunk);
    return chunk;
}
