#include "core/GameDataRepair.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/GameDataText.h"
#include "core/GameLimits.h"
#include "core/JsonLimits.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "platform/Log.h"

namespace {
using Json = nlohmann::json;
using Lines = std::vector<std::string>;

// The repairs of one stored value, described as they are made.
class Repairs {
public:
    // Besides the report, a note is the signal that the JSON was changed: RepairText gives up its
    // edits when no line was noted. A helper that alters a value must therefore call Note, or its
    // change is lost.
    explicit Repairs(Lines& lines) : lines_(lines) {}
    void Note(std::string line) { lines_.push_back(std::move(line)); }

private:
    Lines& lines_;
};

// Gives none for texts, booleans, null and floats, even 5.0. An unsigned value too large for the
// signed type is capped, so 18446744073709551615 is still seen as too high, where a plain cast
// would make it -1. The unsigned test comes first because is_number_integer is also true for
// unsigned numbers.
std::optional<std::int64_t> WholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// Brings a whole number under key back into lo .. hi. Anything that is not a whole number is
// left for the validation to refuse.
void Clamp(Json& object, const char* key, std::int64_t lo, std::int64_t hi, const std::string& owner, Repairs& repairs) {
    if (!object.is_object()) return;
    const auto found = object.find(key);
    if (found == object.end()) return;
    const auto number = WholeNumber(*found);
    // Both bounds count as in range. With 0 .. 5, a 5 stays without a note, a 9 becomes 5 and a -3
    // becomes 0.
    if (!number || (*number >= lo && *number <= hi)) return;
    const std::int64_t clamped = std::clamp(*number, lo, hi);
    repairs.Note(owner + " " + key + " " + std::to_string(*number) + " set to " + std::to_string(clamped));
    *found = clamped;
}

// A list as stored plainly, or inside the deck as {"$type": ..., "$values": [...]}.
Json* ListValues(Json& list) {
    // The pointer leads into the caller's JSON, so edits through it keep the surrounding wrapper.
    // Any other shape gives nullptr, which the callers take as nothing to repair.
    if (list.is_array()) return &list;
    if (list.is_object()) {
        const auto values = list.find("$values");
        if (values != list.end() && values->is_array()) return &*values;
    }
    return nullptr;
}

// Drops the trait numbers under key that the catalogue does not know.
void DropUnknownTraits(Json& object, const char* key, const std::string& owner, Repairs& repairs) {
    if (!object.is_object()) return;
    const auto found = object.find(key);
    if (found == object.end()) return;
    Json* values = ListValues(*found);
    if (values == nullptr) return;
    // Built aside, since removing entries would upset the loop over the same array. Entries that
    // are no whole number are kept for the typed read to judge: [-1, "x"] becomes ["x"].
    Json kept = Json::array();
    for (const Json& entry : *values) {
        const auto number = WholeNumber(entry);
        if (number && (*number < 0 || *number >= TraitCount)) {
            repairs.Note(owner + " unknown trait " + std::to_string(*number) + " in " + key + " dropped");
            continue;
        }
        kept.push_back(entry);
    }
    *values = std::move(kept);
}

// The largest cut at or before `at` that splits no character.
std::size_t CharacterBoundary(const std::string& text, std::size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) --at;
    // UTF-8 continuation bytes have 10 as their top bits, so the cut steps back until it stands
    // before a leading byte. For a three-byte character at 1999 to 2001, a cut at 2000 moves to
    // 1999. A position at or past the end is returned unchanged.
    return at;
}

// A name from the file, short enough for a log line.
std::string NameIn(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return "?";
    return Log::Excerpt(found->get_ref<const std::string&>(), 40);
}

std::string UnitOwner(const Json& unit) { return "adventurer " + NameIn(unit, "Id"); }

void RepairUnit(Json& unit, const std::string& where, Repairs& repairs) {
    if (!unit.is_object()) return;
    const std::string owner = where + UnitOwner(unit);
    // Motivation runs from 1 to 5: running out leaves an adventurer at 1 (fatigued or not), and
    // each of the five levels has its face.
    Clamp(unit, "Motivation", 1, 5, owner, repairs);
    Clamp(unit, "Level", 1, MAX_UNIT_LEVEL, owner, repairs);
    // Rarity: one to three marks.
    Clamp(unit, "Potential", 1, 3, owner, repairs);
    // Experience toward the next level stays short of it: reaching it raises the level.
    const auto level = unit.contains("Level") ? WholeNumber(unit["Level"]) : std::nullopt;
    const int ceiling = level ? RosterQueries::GetMaxExpAtLevel(static_cast<int>(*level)) - 1 : MAX_UNIT_EXPERIENCE;
    Clamp(unit, "Experience", 0, std::min(MAX_UNIT_EXPERIENCE, ceiling), owner, repairs);
    Clamp(unit, "HireCost", 0, std::numeric_limits<int>::max(), owner, repairs);
    DropUnknownTraits(unit, "Traits", owner, repairs);
    if (const auto affinities = unit.find("Affinities"); affinities != unit.end()) {
        if (Json* values = ListValues(*affinities)) {
            for (Json& affinity : *values) Clamp(affinity, "Value", 0, MAX_AFFINITY_VALUE, owner + " affinity", repairs);
        }
    }
}

// The roster holds each adventurer once: a later entry with an identifier already seen is
// dropped (the first is the one every look-up has always found).
void DropRepeatedUnits(Json& list, Repairs& repairs) {
    Json* values = ListValues(list);
    if (values == nullptr) return;
    Json kept = Json::array();
    std::vector<std::string> seen;
    for (Json& unit : *values) {
        const auto id = unit.is_object() ? unit.find("Id") : unit.end();
        if (unit.is_object() && id != unit.end() && id->is_string()) {
            const std::string& text = id->get_ref<const std::string&>();
            if (std::find(seen.begin(), seen.end(), text) != seen.end()) {
                repairs.Note(UnitOwner(unit) + " was on the roster more than once; the later entry was dropped");
                continue;
            }
            seen.push_back(text);
        }
        kept.push_back(std::move(unit));
    }
    *values = std::move(kept);
}

void RepairQuest(Json& quest, const std::string& where, Repairs& repairs) {
    if (!quest.is_object()) return;
    const std::string owner = where + "quest \"" + NameIn(quest, "JobName") + "\"";
    Clamp(quest, "RewardGold", 0, std::numeric_limits<int>::max(), owner, repairs);
    Clamp(quest, "RewardExp", 0, MAX_UNIT_EXPERIENCE, owner, repairs);
    Clamp(quest, "PartyLimit", 0, 4, owner, repairs);
    // One to three skulls.
    Clamp(quest, "Difficulty", 1, 3, owner, repairs);
    Clamp(quest, "Time", 0, MAX_QUEST_TIME, owner, repairs);
    Clamp(quest, "DaysElapsed", 0, MAX_DAY, owner, repairs);
    Clamp(quest, "SuccessChance", 0, 100, owner, repairs);
    for (const char* key : {"ReqEarth", "ReqFire", "ReqWater"}) {
        Clamp(quest, key, 0, std::numeric_limits<int>::max(), owner, repairs);
    }
}

void RepairQuests(Json& list, const std::string& where, Repairs& repairs) {
    if (Json* values = ListValues(list)) {
        for (Json& quest : *values) RepairQuest(quest, where, repairs);
    }
}

void RepairDeckEntry(Json& entry, Repairs& repairs) {
    if (!entry.is_object()) return;
    const auto type = entry.find("$type");
    if (type == entry.end() || !type->is_string()) return;
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "ResumeData") {
        if (const auto unit = entry.find("UnitData"); unit != entry.end()) RepairUnit(*unit, "applicant ", repairs);
        DropUnknownTraits(entry, "FakeTraits", "applicant's resume", repairs);
    } else if (name == "QuestData") {
        RepairQuest(entry, "dealt ", repairs);
    } else if (name == "RequestData") {
        // What a request costs or brings is a size, never below 0: the sign comes with its kind.
        const std::string owner = "request \"" + NameIn(entry, "Text") + "\"";
        for (const char* key : {"RequirementAmount", "AcceptResultAmount", "RejectResultAmount"}) {
            Clamp(entry, key, 0, std::numeric_limits<int>::max(), owner, repairs);
        }
    }
}

// Cuts every text longer than the limit, at a character boundary.
void CutLongTexts(Json& value, Repairs& repairs) {
    // Cuts in place throughout arrays and objects; object keys are not looked at. It calls itself
    // once per level of nesting, so it relies on the depth check made before parsing. A text of
    // exactly the limit stays whole.
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        if (text.size() <= MAX_STORED_TEXT_BYTES) return;
        const std::size_t end = CharacterBoundary(text, MAX_STORED_TEXT_BYTES);
        repairs.Note("a text of " + std::to_string(text.size()) + " bytes cut to " + std::to_string(end));
        text.resize(end);
    } else if (value.is_structured()) {
        for (Json& child : value) CutLongTexts(child, repairs);
    }
}

// One record text of the state: read as JSON, repaired, and written back in the game's own form
// (which reading it as its record also checks). A text that is not JSON, or that does not read
// back as its record after the repair, stays exactly as it was and its repairs are forgotten.
void RepairText(const char* key, std::string& text, Lines& lines, const std::function<void(Json&, Repairs&)>& repair,
                const std::function<std::string(const Json&)>& rewrite) {
    if (text.empty() || text == "null") return;
    Lines found;
    std::string repaired;
    try {
        CheckJsonDepth(text);
        Json json = Json::parse(text);
        Repairs repairs(found);
        CutLongTexts(json, repairs);
        if (repair) repair(json, repairs);
        // Without a note the text stays byte for byte as stored, even if its spacing differs from
        // the game's own form.
        if (found.empty()) return;
        repaired = rewrite(json);
    } catch (const std::exception&) {
        return;
    }
    text = std::move(repaired);
    for (auto& line : found) lines.push_back(std::string(key) + ": " + line);
}

// Reads the JSON as the typed record and writes that out compactly. When the JSON does not fit,
// FromValue throws, which is how RepairText learns that the repair was not enough.
template <class Record>
std::function<std::string(const Json&)> RewriteAs() {
    return [](const Json& json) { return ToCompactJson(RecordJson::FromValue<Record>(json)); };
}

void ClampField(const char* key, int& field, int lo, int hi, Lines& lines) {
    if (field >= lo && field <= hi) return;
    const int clamped = std::clamp(field, lo, hi);
    lines.push_back(std::string(key) + " " + std::to_string(field) + " set to " + std::to_string(clamped));
    field = clamped;
}

// The progress of an achievement as the stored list holds it, the most of its entries; none
// when the list cannot be read or holds no entry for it.
std::optional<std::int64_t> StoredProgress(const std::string& achievements, int achievement) {
    std::optional<std::int64_t> most;
    try {
        CheckJsonDepth(achievements);
        const Json list = Json::parse(achievements);
        if (!list.is_array()) return std::nullopt;
        for (const Json& entry : list) {
            if (!entry.is_object() || !entry.contains("Achievement") || !entry.contains("Progress")) continue;
            if (WholeNumber(entry["Achievement"]) != achievement) continue;
            if (const auto progress = WholeNumber(entry["Progress"]); progress && (!most || *progress > *most)) most = progress;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return most;
}

bool HoldsRecord(const std::string& text) { return !text.empty() && text != "null"; }

// The New Game Plus store is pending only after a run has ended, and the end of a run leaves its
// marks: the deck is put away before the store's flag is set, no finished quest waits to be
// shown (a day ends only after its quests have come home), and the highest day ever reached
// has been raised to the run's day. A flag that contradicts any of them belongs to a run still
// under way: closing the store would wipe it, so the run goes on (the original file is kept
// beside the save, from which the store can still be had).
void RepairStoreFlag(GameDataText& data, Lines& lines) {
    if (!data.newGamePlusStore) return;
    std::vector<std::string> signs;
    if (HoldsRecord(data.paperDecisionData)) signs.push_back("the day's deck is dealt");
    if (HoldsRecord(data.questCompleteTracker)) {
        try {
            const auto tracker = ReadStoredRecord<QuestCompleteTracker>(data.questCompleteTracker);
            if (tracker && !tracker->CompletedQuest.empty()) signs.push_back("finished quests wait to be shown");
        } catch (const std::exception&) {
            // Left for the validation to refuse.
        }
    }
    const auto highest = StoredProgress(data.achievementData, static_cast<int>(Achievement::DayHighest));
    if (highest.value_or(0) < data.day) {
        signs.push_back("the highest day reached (" + std::to_string(highest.value_or(0)) + ") is below the day (" +
                        std::to_string(data.day) + ")");
    }
    if (signs.empty()) return;
    std::string reasons;
    for (const auto& sign : signs) reasons += (reasons.empty() ? "" : ", ") + sign;
    lines.push_back("newGamePlusStore true set to false: the run is still under way (" + reasons + ")");
    data.newGamePlusStore = false;
}

// An unreadable roster counts as 0, so it leaves the capacity to its ordinary limit and does not
// end the repair with an exception.
int StoredRosterSize(const std::string& units) {
    try {
        return static_cast<int>(ReadStoredList<UnitData>(units).size());
    } catch (const std::exception&) {
        return 0;
    }
}
} // namespace

std::vector<std::string> RepairGameData(GameDataText& data) {
    Lines lines;
    constexpr int intMax = std::numeric_limits<int>::max();

    ClampField("gold", data.gold, 0, intMax, lines);
    ClampField("day", data.day, 0, MAX_DAY, lines);
    ClampField("unitSlotsBought", data.unitSlotsBought, 0, MAX_SLOTS_BOUGHT, lines);

    RepairText("units", data.units, lines,
               [](Json& list, Repairs& repairs) {
                   if (Json* values = ListValues(list)) {
                       for (Json& unit : *values) RepairUnit(unit, "", repairs);
                   }
                   DropRepeatedUnits(list, repairs);
               },
               RewriteAs<std::vector<UnitData>>());
    RepairText("resumesData", data.resumesData, lines, {}, RewriteAs<std::vector<ResumeData>>());
    RepairText("requestsData", data.requestsData, lines, {}, RewriteAs<std::vector<RequestData>>());
    RepairText("questsData", data.questsData, lines, {}, RewriteAs<std::vector<QuestData>>());
    RepairText("questsInProgress", data.questsInProgress, lines,
               [](Json& list, Repairs& repairs) { RepairQuests(list, "", repairs); },
               RewriteAs<std::vector<QuestData>>());
    RepairText("questCompleteTracker", data.questCompleteTracker, lines,
               [](Json& tracker, Repairs& repairs) {
                   if (!tracker.is_object()) return;
                   if (const auto quests = tracker.find("CompletedQuest"); quests != tracker.end()) {
                       RepairQuests(*quests, "finished ", repairs);
                   }
                   if (const auto levelled = tracker.find("LevelledUnitTrackers"); levelled != tracker.end()) {
                       if (Json* values = ListValues(*levelled)) {
                           for (Json& entry : *values) {
                               Clamp(entry, "Level", 0, MAX_UNIT_LEVEL, "level-up", repairs);
                               Clamp(entry, "Exp", 0, MAX_UNIT_EXPERIENCE, "level-up", repairs);
                           }
                       }
                   }
               },
               RewriteAs<QuestCompleteTracker>());
    RepairText("paperDecisionData", data.paperDecisionData, lines,
               [](Json& deck, Repairs& repairs) {
                   if (Json* values = ListValues(deck)) {
                       for (Json& entry : *values) RepairDeckEntry(entry, repairs);
                   }
               },
               [](const Json& deck) {
                   const auto decisions = ReadStoredPaperDecisions(deck.dump());
                   return decisions ? PaperDecisionsToText(*decisions) : std::string("null");
               });
    RepairText("dayEndData", data.dayEndData, lines,
               [](Json& dayEnd, Repairs& repairs) {
                   // What the day spent is at most 0, what it brought at least 0 (requests do
                   // either).
                   for (const char* key : {"HiringGold", "InvestigateGold"}) {
                       Clamp(dayEnd, key, std::numeric_limits<int>::min(), 0, "day's gold", repairs);
                   }
                   Clamp(dayEnd, "TreasureChestGold", 0, MAX_DAY_CHEST_GOLD, "day's gold", repairs);
                   for (const char* key : {"GuildTaskGold", "GuildLevelGold", "QuestRewardGold"}) {
                       Clamp(dayEnd, key, 0, intMax, "day's gold", repairs);
                   }
               },
               RewriteAs<DayEndData>());
    RepairText("achievementData", data.achievementData, lines,
               [](Json& list, Repairs& repairs) {
                   if (Json* values = ListValues(list)) {
                       for (Json& entry : *values) Clamp(entry, "Progress", 0, intMax, "achievement", repairs);
                   }
               },
               RewriteAs<std::vector<AchievementData>>());
    RepairText("guildData", data.guildData, lines,
               [](Json& guild, Repairs& repairs) {
                   Clamp(guild, "Level", 0, MAX_GUILD_LEVEL, "guild", repairs);
                   Clamp(guild, "ObjectiveProgress", 0, intMax, "guild", repairs);
                   const auto objectives = guild.is_object() ? guild.find("ObjectiveInfos") : guild.end();
                   if (objectives != guild.end() && objectives->is_array()) {
                       Clamp(guild, "CurrentObjectiveIndex", 0, static_cast<std::int64_t>(objectives->size()), "guild",
                             repairs);
                   }
               },
               RewriteAs<GuildData>());
    RepairText("treasureChestData", data.treasureChestData, lines,
               [](Json& chest, Repairs& repairs) {
                   Clamp(chest, "Cooldown", 0, MAX_CHEST_COOLDOWN, "treasure chest", repairs);
                   Clamp(chest, "RegularChestDayCount", 0, intMax, "treasure chest", repairs);
               },
               RewriteAs<TreasureChestData>());

    RepairStoreFlag(data, lines);

    // Adventurers are never dropped to fit the roster: the roster's capacity grows to them.
    const int rosterSize = StoredRosterSize(data.units);
    ClampField("unitCapacity", data.unitCapacity, 0, std::max(MAX_UNIT_CAPACITY, rosterSize), lines);
    if (data.unitCapacity < rosterSize) {
        lines.push_back("unitCapacity " + std::to_string(data.unitCapacity) + " raised to the roster of " +
                        std::to_string(rosterSize));
        data.unitCapacity = rosterSize;
    }
    return lines;
}
