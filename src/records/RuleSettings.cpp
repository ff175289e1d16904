/*
 * Holds the figures in use and turns them to and from text by name. The settings macro is expanded
 * here into TABLE, whose entries point at a field of whichever RuleSettings they are given;
 * std::visit on that pointer recovers the figure's own type, and Parsed and Figure then read or
 * write it as that type. SetRuleSetting checks one figure against its own range,
 * RuleSettingsConflict checks figures against each other, and SetRules makes a finished set the
 * one in use.
 */
#include "records/RuleSettings.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace RuleSettingsDetail {
// Set before any code runs: a record made while the program starts already reads the defaults.
constinit RuleSettings inUse;
} // namespace RuleSettingsDetail

// Copies the whole set without checking it, so the range and conflict checks belong before this
// call. A reference kept from Rules() sees the new figures, because inUse stays the same object.
void SetRules(const RuleSettings& settings) { RuleSettingsDetail::inUse = settings; }

namespace {

// The NIGHT_MOTIVATION line becomes its name and meaning as text, &RuleSettings::NIGHT_MOTIVATION,
// 0.0 and 5.0. The array lives as long as the program, so pointers and spans into it may be kept.
constexpr RuleSetting TABLE[] = {
#define GUILDHALL_RULE_LINE(type, name, value, lowest, highest, meaning) \
    {#name, meaning, &RuleSettings::name, static_cast<double>(lowest), static_cast<double>(highest)},
    GUILDHALL_RULE_SETTINGS(GUILDHALL_RULE_LINE)
#undef GUILDHALL_RULE_LINE
};

// Pairs whose first figure must stay below (strictly: the second is a bound left out) or at
// most at the second.
struct Order {
    int RuleSettings::* low;
    int RuleSettings::* high;
    // With true, equal figures are refused, since a draw from 4 up to but not including 4 has
    // nothing to give. With false, 80 and 80 is a valid pair that leaves one value.
    bool strict;
    std::string_view lowName;
    std::string_view highName;
};
#define GUILDHALL_ORDER(low, high, strict) {&RuleSettings::low, &RuleSettings::high, strict, #low, #high}
constexpr Order ORDERS[] = {
    GUILDHALL_ORDER(CHEST_GOLD_MIN, CHEST_GOLD_MAX, true),
    GUILDHALL_ORDER(APPLICANT_COST_MIN, APPLICANT_COST_MAX, true),
    GUILDHALL_ORDER(REQUEST_GOLD_MIN, REQUEST_GOLD_MAX, true),
    GUILDHALL_ORDER(DECK_SIZE_MIN, DECK_SIZE_MAX, true),
    GUILDHALL_ORDER(OBJECTIVE_SPEND_GOLD_MIN, OBJECTIVE_SPEND_GOLD_MAX, false),
    GUILDHALL_ORDER(OBJECTIVE_EARN_GOLD_MIN, OBJECTIVE_EARN_GOLD_MAX, false),
    GUILDHALL_ORDER(OBJECTIVE_DECISIONS_MIN, OBJECTIVE_DECISIONS_MAX, false),
    GUILDHALL_ORDER(QUEST_DIFFICULTY_MIN, QUEST_DIFFICULTY_MAX, true),
    GUILDHALL_ORDER(QUEST_TIME_MIN, QUEST_TIME_MAX, true),
};
#undef GUILDHALL_ORDER

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

// A figure's text read as its own type; none unless the whole text is the number.
template <class Value>
std::optional<Value> Parsed(const std::string& text) {
    if (text.empty()) return std::nullopt;
    if constexpr (std::is_integral_v<Value>) {
        Value value{};
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character that cannot belong to a whole number, so "12x"
        // and "1.5" leave stop short of the end. It takes no leading plus sign either.
        if (error != std::errc() || stop != end) return std::nullopt;
        return value;
    } else {
        // strtod rather than from_chars, which the browser build's library lacks for decimals.
        char* stop = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an ERANGE left
        // by an earlier call would refuse a good number.
        errno = 0;
        const double value = std::strtod(text.c_str(), &stop);
        if (stop != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
        // Casting a double beyond the float range to float is undefined, so 1e39 is refused before
        // the cast. Infinity ends here too.
        if (std::abs(value) > static_cast<double>(std::numeric_limits<Value>::max())) return std::nullopt;
        return static_cast<Value>(value);
    }
}

// The shortest text that reads back as the same value of its own type (0.95f: "0.95").
template <class Value>
std::string Figure(Value value) {
    if constexpr (std::is_integral_v<Value>) {
        return std::to_string(value);
    } else {
        char text[64];
        // 0.95f is slightly below 0.95 as a double: one digit gives "0.9", which reads back as
        // another float, two give "0.95", which matches. 17 digits are enough for any finite
        // double.
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
            if (Parsed<Value>(text) == value) break;
        }
        return text;
    }
}

} // namespace

std::string RuleSetting::ValueText(const RuleSettings& settings) const {
    return std::visit([&](auto member) { return Figure(settings.*member); }, field);
}

std::string RuleSetting::RangeText() const {
    return std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(std::declval<RuleSettings&>().*member)>;
            // The bounds are stored as double and go back to the figure's type first, so an int
            // bound prints as "100000000" and not in the decimal form's "1e+08".
            return Figure(static_cast<Value>(lowest)) + " to " + Figure(static_cast<Value>(highest));
        },
        field);
}

std::span<const RuleSetting> AllRuleSettings() { return TABLE; }

const RuleSetting* FindRuleSetting(std::string_view name) {
    for (const RuleSetting& setting : TABLE) {
        if (setting.name == name) return &setting;
    }
    return nullptr;
}

std::string SetRuleSetting(RuleSettings& settings, std::string_view name, std::string_view text) {
    const RuleSetting* setting = FindRuleSetting(name);
    if (setting == nullptr) return "unknown setting \"" + std::string(name) + "\" (guildhall sim --list-settings lists them)";
    const std::string value = Trimmed(text);
    const std::string range = " (" + setting->RangeText() + ")";
    return std::visit(
        [&](auto member) -> std::string {
            using Value = std::remove_reference_t<decltype(settings.*member)>;
            const std::optional<Value> parsed = Parsed<Value>(value);
            if (!parsed) {
                return std::string(name) + " takes " + (std::is_integral_v<Value> ? "a whole number" : "a number") +
                       range + ", not \"" + value + "\"";
            }
            const double figure = static_cast<double>(*parsed);
            // NaN compares false with both bounds, so isfinite is what stops "nan". The compared
            // value is already rounded to the figure's own type.
            if (!std::isfinite(figure) || figure < setting->lowest || figure > setting->highest) {
                return std::string(name) + " = " + value + " is out of its range" + range;
            }
            // Reached only after every check, so a refused text leaves settings as it was.
            settings.*member = *parsed;
            return {};
        },
        setting->field);
}

std::string RuleSettingsConflict(const RuleSettings& settings) {
    for (const Order& order : ORDERS) {
        const int low = settings.*order.low;
        const int high = settings.*order.high;
        // The first broken pair in the order of ORDERS is the one reported; later pairs are not
        // looked at.
        if (order.strict ? low < high : low <= high) continue;
        return std::string(order.lowName) + " (" + std::to_string(low) + ") must be " +
               (order.strict ? "below " : "at most ") + std::string(order.highName) + " (" + std::to_string(high) + ")";
    }
    // The applicants' trait counts are drawn by weights that must add up to exactly 1, added in
    // the order the draw adds them.
    const float weights = settings.TRAIT_COUNT_0_WEIGHT + settings.TRAIT_COUNT_1_WEIGHT + settings.TRAIT_COUNT_2_WEIGHT +
                          settings.TRAIT_COUNT_3_WEIGHT;
    // Changing one weight alone ends here: with 0.4 for no traits, the defaults 0.4, 0.2 and 0.1
    // no longer fit, so another weight has to give way.
    if (weights != 1.0f) {
        return "TRAIT_COUNT_0_WEIGHT to TRAIT_COUNT_3_WEIGHT must add up to 1 (they add up to " + Figure(weights) + ")";
    }
    return {};
}
