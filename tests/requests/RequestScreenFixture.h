#pragma once
#include <memory>
#include <string>
#include <vector>

#include "../RecordingAudio.h"
#include "../ScreenFixture.h"
#include "platform/Time.h"
#include "records/RequestData.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestForm.h"
#include "requests/RequestSwipeManager.h"
#include "ui/RequestReplyToast.h"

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
