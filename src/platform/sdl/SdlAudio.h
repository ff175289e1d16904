#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// Audio through SDL2_mixer: the music streams from its file's bytes and loops; each effect
// channel plays decoded clips (cached by path) on a mixer channel of its own. Whether a player
// still plays, and a clip's length, follow the game clock (as ClockAudio), never the device. A pitch other
// than 1 plays a resampled copy of the clip, so it also lasts 1/pitch as long.
// Create with Open(), which returns nullptr when no sound device can be opened.
class SdlAudio : public Audio {
public:
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;

    AudioPlayer& Music() override;
    AudioPlayer& Channel(int channel) override;

private:
    SdlAudio();
    class MusicPlayer;
    class ChannelPlayer;
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        std::map<int, Mix_Chunk*> pitched; // by pitch x 100
        float length = 0.0f;               // seconds at pitch 1, from the file's header
    };
    Clip& ClipFor(const std::string& packagePath);
    Mix_Chunk* Pitched(Clip& clip, float pitch);

    int frequency_ = 44100;
    unsigned short format_ = 0;
    int channelsOut_ = 2;
    std::map<std::string, Clip> clips_;
    std::unique_ptr<MusicPlayer> music_;
    std::array<std::unique_ptr<ChannelPlayer>, ChannelCount> channels_;
};
