/*
 * Pairs each of ClockAudio's players with a player in the page. Every call goes to the clock side
 * first, which answers whether a clip is playing and how long it is, and then to the page, which
 * makes the sound. The shared index ties the two together: 0 is the music, 1 to ChannelCount are
 * the channels.
 */
#include "platform/web/WebAudio.h"

#include <nlohmann/json.hpp>

#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/PackageFiles.h"
#include "platform/web/WebImports.h"

WebAudio::WebAudio() {
    players_[0] = std::make_unique<Player>(*this, ClockAudio::Music(), 0);
    for (int c = 1; c <= ChannelCount; ++c) {
        players_[static_cast<std::size_t>(c)] = std::make_unique<Player>(*this, ClockAudio::Channel(c), c);
    }
}

void WebAudio::KnowLengths() {
    if (lengthsKnown_) return;
    // Set before the reading, so a missing or unreadable index is tried once and not again at
    // every Load.
    lengthsKnown_ = true;
    const char* const index = "web-files.json";
    if (!PackageFiles::Exists(index)) return;
    try {
        const std::vector<std::uint8_t> bytes = PackageFiles::ReadBytes(index);
        const auto files = nlohmann::json::parse(bytes.begin(), bytes.end());
        for (const auto& [clip, seconds] : files.at("lengths").items()) KnowLength(clip, seconds.get<float>());
    } catch (const std::exception& error) {
        Log::Error(std::string("The sounds' index is unreadable: ") + error.what());
    }
}

AudioPlayer& WebAudio::Channel(int channel) {
    if (channel < 1 || channel > ChannelCount) throw GameError("No audio channel " + std::to_string(channel));
    return *players_[static_cast<std::size_t>(channel)];
}

void WebAudio::Player::Load(const std::string& packagePath) {
    owner_.KnowLengths();
    clock_.Load(packagePath); // throws for a missing clip, as in the window
    // Reached only if the clock accepted the clip; a Load that throws leaves the previous paths in
    // place.
    clipPath_ = packagePath;
    filePath_ = PackageFiles::Resolve(packagePath).string();
    Tell();
}

void WebAudio::Player::Play() {
    // OnSettingsChanged does not pass looping to the clock, so each Play hands it over.
    clock_.SetLoop(IsLooping());
    clock_.Play();
    if (clipPath_.empty()) return;
    Tell();
    web_audio_play(index_);
}

void WebAudio::Player::Stop() {
    clock_.Stop();
    web_audio_stop(index_);
}

void WebAudio::Player::Rewind() {
    // Read before rewinding, so a stopped player is not started in the page.
    const bool playing = clock_.IsPlaying();
    clock_.Rewind();
    if (playing) web_audio_play(index_);
}

void WebAudio::Player::OnSettingsChanged() {
    clock_.SetVolume(Volume());
    clock_.SetMute(IsMuted());
    clock_.SetPitch(Pitch());
    Tell();
}

void WebAudio::Player::Tell() const {
    web_audio_set(index_, filePath_.c_str(), AudibleVolume(), Pitch(), IsLooping() ? 1 : 0);
}
