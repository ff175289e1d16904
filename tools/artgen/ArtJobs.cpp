/*
 * Gathers the jobs for every picture into one list, each with a path, a size and a function that
 * paints it. Nothing is painted while the list is built: the functions are kept and run later on a
 * canvas, so whatever they capture must stay valid until then. Portraits come first, then icons,
 * interface pieces and app icons.
 */
#include "ArtJobs.h"

#include <array>
#include <cctype>
#include <string_view>

#include "AppIcons.h"
#include "Icons.h"
#include "PerkIcons.h"
#include "PortraitLook.h"
#include "PortraitPainter.h"
#include "UiArt.h"

namespace artgen {
namespace {

void AddPortraits(std::vector<ArtJob>& jobs) {
    for (Gender sex : {Gender::Male, Gender::Female}) {
        const std::string word = sex == Gender::Male ? "male" : "female";
        for (int n = 0; n < kPortraitsPerGender; ++n) {
            // Numbers run from 0 to 149 for either gender, the last being male149.png. The gender
            // and number are captured by value, and the look is drawn from them at painting time.
            jobs.push_back({"portrait/" + word + "/" + word + std::to_string(n) + ".png", kPortraitSize,
                            kPortraitSize, [sex, n](const Canvas& c) { PaintPortrait(c, RandomLook(sex, n)); }});
        }
    }
    // These numbers lie beyond the drawn range, so their files can't clash with the portraits
    // above.
    const std::pair<Gender, int> fixed[] = {
        {Gender::Male, 1001}, {Gender::Female, 1001}, {Gender::Female, 1002}, {Gender::Female, 1003}};
    for (const auto& [sex, n] : fixed) {
        const std::string word = sex == Gender::Male ? "male" : "female";
        // The look is fetched without a check, so each pair listed above must have a fixed look.
        const PortraitLook look = *FixedLook(sex, n);
        jobs.push_back({"portrait/" + word + "/" + word + std::to_string(n) + ".png", kPortraitSize, kPortraitSize,
                        [look](const Canvas& c) { PaintPortrait(c, look); }});
    }
    const std::pair<std::string_view, AssistantMood> moods[] = {{"talk", AssistantMood::Talk},
                                                                {"neutral", AssistantMood::Neutral},
                                                                {"happy", AssistantMood::Happy},
                                                                {"sad", AssistantMood::Sad}};
    for (const auto& [name, mood] : moods) {
        const PortraitLook look = AssistantLook(mood);
        jobs.push_back({"portrait/npc/npc0_" + std::string(name) + ".png", kAssistantSize, kAssistantSize,
                        [look](const Canvas& c) { PaintPortrait(c, look); }});
    }
    // The same picture as npc0_neutral.png, under a name without a mood.
    const PortraitLook neutral = AssistantLook(AssistantMood::Neutral);
    jobs.push_back({"portrait/npc/npc0.png", kAssistantSize, kAssistantSize,
                    [neutral](const Canvas& c) { PaintPortrait(c, neutral); }});
}

void AddIcons(std::vector<ArtJob>& jobs) {
    constexpr int s = kIconSize;
    // The captured view points to a string literal, which lives as long as the program, so it is
    // still valid when the job is run.
    for (std::string_view name : {"warrior", "archer", "mage", "rogue"}) {
        jobs.push_back({"class/" + std::string(name) + ".png", s, s,
                        [name](const Canvas& c) { PaintClassIcon(c, name); }});
    }
    for (std::string_view name : {"water", "earth", "fire"}) {
        jobs.push_back({"affinity/" + std::string(name) + ".png", s, s,
                        [name](const Canvas& c) { PaintAffinityIcon(c, name); }});
    }
    for (int level = 1; level <= 3; ++level) {
        jobs.push_back({"difficulty/difficulty" + std::to_string(level) + ".png", s, s,
                        [level](const Canvas& c) { PaintDifficultyIcon(c, level); }});
    }
    for (std::string_view name : {"ko", "frown", "neutral", "smile", "grin"}) {
        jobs.push_back({"motivation/" + std::string(name) + ".png", s, s,
                        [name](const Canvas& c) { PaintMotivationIcon(c, name); }});
    }
    jobs.push_back({"currency/gold.png", s, s, PaintGoldIcon});
    jobs.push_back({"currency/combat.png", s, s, PaintCombatIcon});
    // These views are kept as well, so the names in kPerkPictures must outlive the jobs.
    for (std::string_view name : kPerkPictures) {
        jobs.push_back({"perk/" + std::string(name) + ".png", s, s, [name](const Canvas& c) { PaintPerkIcon(c, name); }});
    }
}

void AddUi(std::vector<ArtJob>& jobs) {
    for (const UiPiece& piece : UiPieces()) {
        // Name, size and painter are copied into the job, which therefore doesn't depend on the
        // piece afterwards.
        jobs.push_back({"ui/" + piece.Name + ".png", piece.Width, piece.Height, piece.Paint});
    }
}

}  // namespace

std::vector<ArtJob> AllArtJobs() {
    std::vector<ArtJob> jobs;
    AddPortraits(jobs);
    AddIcons(jobs);
    AddUi(jobs);
    AddAppIcons(jobs);
    return jobs;
}

}  // namespace artgen
