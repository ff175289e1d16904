#include "units/ResumeFakeTraits.h"

#include <algorithm>
#include <vector>

#include "core/LoadUtility.h"
#include "platform/Random.h"
#include "records/NGPStoreItem.h"
#include "records/RuleSettings.h"

namespace {

// A resume claims at most this many traits.
constexpr int MAX_CLAIMED_TRAITS = 3;

template <class T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void GenerateFakeTraits(ResumeData& resume) {
    const auto perks = LoadUtility::GetNGPBoughtItems();
    resume.FakeTraits.clear();
    if (perks && Contains(*perks, NGPStoreItem::LieDetector)) return;

    const std::vector<Trait>& real = resume.UnitData.Traits;
    if (real.empty()) {
        // An applicant without traits rarely pretends to have any: a draw on the 0 ... 100 scale
        // must not exceed the chance (0.4 in a hundred, not 40).
        if (Random::Range(0.0f, 100.0f) > Rules().TRAITLESS_CLAIM_CHANCE) return;
    } else {
        // Some of the real traits, each at a position not yet copied, in the order drawn.
        const int realCount = static_cast<int>(real.size());
        const int copies = Random::Range(0, realCount + 1);
        std::vector<bool> copied(real.size(), false);
        for (int i = 0; i < copies; ++i) {
            int position = 0;
            do {
                position = Random::Range(0, realCount);
            } while (copied[static_cast<std::size_t>(position)]);
            copied[static_cast<std::size_t>(position)] = true;
            resume.FakeTraits.push_back(real[static_cast<std::size_t>(position)]);
        }
    }

    // Then some claims drawn from every trait; by chance one may be a real trait not copied.
    const int room = std::max(0, MAX_CLAIMED_TRAITS - static_cast<int>(resume.FakeTraits.size()));
    const int invented = Random::Range(0, room + 1);
    for (int i = 0; i < invented; ++i) {
        Trait trait = Trait::Restful;
        do {
            trait = static_cast<Trait>(Random::Range(0, TraitCount));
        } while (Contains(resume.FakeTraits, trait));
        resume.FakeTraits.push_back(trait);
    }
}
