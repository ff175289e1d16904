#pragma once
#include <string>

#include "records/RecordJson.h"

// What accepting a request costs.
enum class RequestRequirementType { None = 0, Gold = 1, Motivation = 2 };
constexpr int EnumValueCount(RequestRequirementType) { return 3; }

// What accepting or rejecting a request does.
enum class RequestRewardType {
    None = 0,
    GoldDown = 1,
    GoldUp = 2,
    MotivationDown = 3,
    MotivationUp = 4,
    MotivationUpAll = 5,
    MotivationDownAll = 6,
    StatUp = 7,
};
constexpr int EnumValueCount(RequestRewardType) { return 8; }

// A request card: an adventurer of the guild, or the assistant ("ASSISTANT"), asks for something.
struct RequestData {
    std::string UnitDataId;
    std::string Text;
    RequestRequirementType RequirementType = RequestRequirementType::None;
    int RequirementAmount = 0;
    RequestRewardType AcceptResultType = RequestRewardType::None;
    int AcceptResultAmount = 0;
    std::string AcceptMessage = "Default Accept Message";
    RequestRewardType RejectResultType = RequestRewardType::None;
    int RejectResultAmount = 0;
    std::string RejectMessage = "Default Reject Message";

    bool operator==(const RequestData&) const = default;
};

template <RecordJson::JsonValue J>
void to_json(J& json, const RequestData& request) {
    json = J::object();
    json["UnitDataId"] = request.UnitDataId;
    json["Text"] = request.Text;
    json["RequirementType"] = request.RequirementType;
    json["RequirementAmount"] = request.RequirementAmount;
    json["AcceptResultType"] = request.AcceptResultType;
    json["AcceptResultAmount"] = request.AcceptResultAmount;
    json["AcceptMessage"] = request.AcceptMessage;
    json["RejectResultType"] = request.RejectResultType;
    json["RejectResultAmount"] = request.RejectResultAmount;
    json["RejectMessage"] = request.RejectMessage;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, RequestData& request) {
    using RecordJson::Read;
    RequestData read;
    read.UnitDataId = Read<std::string>(json, "UnitDataId");
    read.Text = Read<std::string>(json, "Text");
    read.RequirementType = Read<RequestRequirementType>(json, "RequirementType");
    read.RequirementAmount = Read<int>(json, "RequirementAmount");
    read.AcceptResultType = Read<RequestRewardType>(json, "AcceptResultType");
    read.AcceptResultAmount = Read<int>(json, "AcceptResultAmount");
    read.AcceptMessage = Read<std::string>(json, "AcceptMessage");
    read.RejectResultType = Read<RequestRewardType>(json, "RejectResultType");
    read.RejectResultAmount = Read<int>(json, "RejectResultAmount");
    read.RejectMessage = Read<std::string>(json, "RejectMessage");
    request = std::move(read);
}
