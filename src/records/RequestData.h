/*
 * Describes a request card as a plain record: what accepting costs, what each answer does and the
 * texts that go with it. Each enum has an EnumValueCount overload beside it, and Fields pairs
 * every JSON key with the member it belongs to.
 */
#pragma once
#include <string>
#include <tuple>

#include "records/RecordFields.h"
#include "records/RecordJson.h"

// What accepting a request costs.
enum class RequestRequirementType { None = 0, Gold = 1, Motivation = 2 };
// One more than the last value, as the values run from 0 without a gap: Motivation is 2, so 3. A
// new value raises it.
constexpr int EnumValueCount(RequestRequirementType) { return 3; }

// What accepting or rejecting a request does.
enum class RequestRewardType {
    // TextWriter writes an enum as its number, GoldUp as 2, so renumbering would change what text
    // already written means.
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

    // The order here is the order of the keys in the written text. A new member needs its own line
    // here as well.
    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"UnitDataId", &RequestData::UnitDataId},
        RecordFields::Field{"Text", &RequestData::Text},
        RecordFields::Field{"RequirementType", &RequestData::RequirementType},
        RecordFields::Field{"RequirementAmount", &RequestData::RequirementAmount},
        RecordFields::Field{"AcceptResultType", &RequestData::AcceptResultType},
        RecordFields::Field{"AcceptResultAmount", &RequestData::AcceptResultAmount},
        RecordFields::Field{"AcceptMessage", &RequestData::AcceptMessage},
        RecordFields::Field{"RejectResultType", &RequestData::RejectResultType},
        RecordFields::Field{"RejectResultAmount", &RequestData::RejectResultAmount},
        RecordFields::Field{"RejectMessage", &RequestData::RejectMessage},
    };

    bool operator==(const RequestData&) const = default;
};
