#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "platform/Audio.h"
#include "platform/Time.h"
#include "requests/RequestData.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestForm.h"
#include "requests/RequestReplyToast.h"
#include "requests/RequestSwipeManager.h"

// Audio that remembers every clip started, on which channel and when (game time).
class RecordingAudio : public Audio {
public:
    struct Played {
        int channel;
        std::string clip;
        double time;
    };

    AudioPlayer& Music() override { return music_; }
    AudioPlayer& Channel(int channel) override { return channels_.at(static_cast<std::size_t>(channel - 1)); }

    // The clips started on a channel ("audio/se/word.wav"), in order.
    std::vector<Played> On(int channel) const {
        std::vector<Played> found;
        for (const auto& p : played) {
            if (p.channel == channel) found.push_back(p);
        }
        return found;
    }
    int Count(int channel, const std::string& cue) const {
        int n = 0;
        for (const auto& p : played) n += p.channel == channel && p.clip == "audio/se/" + cue + ".wav";
        return n;
    }

    std::vector<Played> played;

private:
    class Player : public AudioPlayer {
    public:
        Player(RecordingAudio& owner, int channel) : owner_(owner), channel_(channel) {}
        void Load(const std::string& packagePath) override { clipPath_ = packagePath; }
        void Play() override { owner_.played.push_back({channel_, clipPath_, Time::Now()}); }
        void Stop() override {}
        void Rewind() override {}
        bool IsPlaying() const override { return false; }
        float ClipLength() const override { return 0.0f; }

    private:
        RecordingAudio& owner_;
        int channel_;
    };

    Player music_{*this, 0};
    std::array<Player, ChannelCount> channels_{Player{*this, 1}, Player{*this, 2}, Player{*this, 3},
                                               Player{*this, 4}};
};

// The screens with the speech toast, the request generator and the request handler, and the
// sound effects played into a recording. Request cards are made straight on the scene.
class RequestScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        StartScreens();
        sound.reset();
        sound = std::make_unique<SoundEffect>(recording);
        generator = std::make_unique<RequestDataManager>();
        handler = std::make_unique<RequestSwipeManager>();
    }

    void TearDown() override {
        TestFrames::ResetClock();
        handler.reset();
        generator.reset();
        // The sound effects go before the audio they play into.
        sound.reset();
        ScreenFixture::TearDown();
    }

    RequestForm& Card(const RequestData& request) { return RequestForm::Create(scene->Root(), request); }

    static RequestData Request(std::string unitId, std::string text, RequestRequirementType requirement = {},
                               int requirementAmount = 0, RequestRewardType accept = {}, int acceptAmount = 0,
                               RequestRewardType reject = {}, int rejectAmount = 0) {
        RequestData request;
        request.UnitDataId = std::move(unitId);
        request.Text = std::move(text);
        request.RequirementType = requirement;
        request.RequirementAmount = requirementAmount;
        request.AcceptResultType = accept;
        request.AcceptResultAmount = acceptAmount;
        request.AcceptMessage = "Accepted";
        request.RejectResultType = reject;
        request.RejectResultAmount = rejectAmount;
        request.RejectMessage = "Rejected";
        return request;
    }

    RecordingAudio recording;
    std::unique_ptr<RequestDataManager> generator;
    std::unique_ptr<RequestSwipeManager> handler;
};
