/*
 * Fixes the JSON form of RequestData and the limits on its enum fields. One test compares a new
 * record with its exact text; the other sends a filled record through text and back, then damages
 * one enum number at a time to find where reading starts to throw GameError.
 */
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "records/RequestData.h"

TEST(RequestData, NewRecordCarriesTheDefaultMessages) {
    RequestData request;
    EXPECT_EQ(request.AcceptMessage, "Default Accept Message");
    EXPECT_EQ(request.RejectMessage, "Default Reject Message");
    EXPECT_EQ(request.RequirementType, RequestRequirementType::None);
    EXPECT_EQ(ToCompactJson(request),
              R"({"UnitDataId":"","Text":"","RequirementType":0,"RequirementAmount":0,"AcceptResultType":0,)"
              R"("AcceptResultAmount":0,"AcceptMessage":"Default Accept Message","RejectResultType":0,)"
              R"("RejectResultAmount":0,"RejectMessage":"Default Reject Message"})");
}

TEST(RequestData, RoundTripAndEnumRanges) {
    RequestData request;
    request.UnitDataId = "ASSISTANT";
    request.Text = "Can I buy \"new\" boots?\nPlease!";
    request.RequirementType = RequestRequirementType::Motivation;
    request.RequirementAmount = 2;
    request.AcceptResultType = RequestRewardType::StatUp;
    request.AcceptResultAmount = 1;
    request.RejectResultType = RequestRewardType::MotivationDownAll;
    request.RejectResultAmount = 1;
    const std::string text = ToCompactJson(request);
    EXPECT_EQ(FromJsonText<RequestData>(text), request);

    nlohmann::json json = nlohmann::json::parse(text);
    // Each pair holds the first number outside its enum's range: RequirementType accepts up to 2,
    // AcceptResultType up to 7, and RejectResultType nothing below 0.
    for (auto [key, value] : {std::pair{"RequirementType", 3}, {"AcceptResultType", 8}, {"RejectResultType", -1}}) {
        nlohmann::json damaged = json;
        damaged[key] = value;
        EXPECT_THROW(FromJsonText<RequestData>(damaged.dump()), GameError) << key;
        // Steps back to the nearest accepted number, 3 to 2, 8 to 7 and -1 to 0, which shows that
        // the limit lies exactly there.
        damaged[key] = value < 0 ? 0 : value - 1;
        EXPECT_NO_THROW(FromJsonText<RequestData>(damaged.dump())) << key;
    }
}
