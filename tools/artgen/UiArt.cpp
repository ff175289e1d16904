/*
 * Pairs each screen piece's name and pixel size with the function that paints it, so a caller can
 * walk one table and need not know the painters. Lambdas fix the flag that separates two states of
 * the same piece, such as the plain and pressed button.
 */
#include "UiArt.h"

#include "UiParts.h"

namespace artgen {

const std::vector<UiPiece>& UiPieces() {
    // Built on the first call and kept for the program's lifetime, so returned references stay
    // valid.
    static const std::vector<UiPiece> pieces = {
        {"background", 1080, 1920, ui::PaintBackground},
        {"header", 1080, 200, ui::PaintHeader},
        {"card", 900, 1300, ui::PaintCard},
        {"panel", 900, 1100, ui::PaintPanel},
        {"bill", 800, 1000, ui::PaintBill},
        {"toast", 900, 160, ui::PaintToast},
        {"stamp_paid", 560, 300, ui::PaintStampPaid},
        {"button", 480, 140, [](const Canvas& c) { ui::PaintButton(c, false); }},
        {"button_pressed", 480, 140, [](const Canvas& c) { ui::PaintButton(c, true); }},
        {"rarity_star", 128, 128, ui::PaintRarityStar},
        {"confetti", 32, 20, ui::PaintConfetti},
        {"treasure_chest", 512, 512, ui::PaintTreasureChest},
        {"quest_seal", 256, 256, ui::PaintQuestSeal},
        {"hand_rest", 256, 256, [](const Canvas& c) { ui::PaintHand(c, false); }},
        {"hand_press", 256, 256, [](const Canvas& c) { ui::PaintHand(c, true); }},
        {"hand_point", 256, 320, ui::PaintPointingHand},
    };
    return pieces;
}

}  // namespace artgen
