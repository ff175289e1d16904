#pragma once
#include <string>
#include <vector>

#include "core/RosterQueries.h"
#include "day/DayCycle.h"
#include "platform/Shuffle.h"
#include "progression/AchievementQueries.h"
#include "ui/GameLook.h"
#include "ui/ToastMessage.h"
#include "units/ApplicantContent.h"
#include "units/MotivationImageClickDetection.h"

// The game's shared helpers under the one name the rules give them, UtilGeneral.X. Each piece
// lives in the layer it serves and code calls it there (RosterQueries in core, GameLook and the
// toasts in ui, ApplicantContent in units, AchievementQueries in progression, DayCycle in day);
// this class only gathers them, for code and checks above the day layer that use the rules'
// names.
class UtilGeneral : public RosterQueries,
                    public GameLook,
                    public ApplicantContent,
                    public AchievementQueries,
                    public DayCycle {
public:
    template <class T, class RandomIndex>
    static void Shuffle(std::vector<T>& list, RandomIndex&& randomIndex) {
        ::Shuffle(list, std::forward<RandomIndex>(randomIndex));
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        ::Shuffle(list);
    }
    // A motivation level's hint value: its change to a quest's chance ("+5%") in the level's
    // hint colour.
    static std::string GetMotivationHintText(int motivation) { return MotivationImageClickDetection::MotivationText(motivation); }
    // Closes the toast and the adventurer's speech toast at once (the player touched the cards).
    static void CloseAllToasts() { ToastMessage::CloseAllToasts(); }
};
