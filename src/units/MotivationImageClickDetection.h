#pragma once
#include <string>

class Label;
class Node;

// A motivation face (on the request card and in an adventurer's details): held, it shows what
// the adventurer's motivation does to a quest's success chance; let go, the hint hides again.
// Under the caption "Quest success" the figure says it in the chance's own points ("+5%" in green
// for a grinning adventurer: each one sent adds 5 to the chance).
// Both read at 4.5 : 1 on the hint's plate: a level's colour too light for it (the white of
// motivation 2) is written in a darker shade of itself.
//
// The widget does not own its parts: the screen builds the icon, the hint and its labels and
// keeps this beside them.
class MotivationImageClickDetection {
public:
    MotivationImageClickDetection(Node& icon, Node& hint, Label& hintText, Label* caption = nullptr);
    MotivationImageClickDetection(const MotivationImageClickDetection&) = delete;
    MotivationImageClickDetection& operator=(const MotivationImageClickDetection&) = delete;

    // Keeps the level, writes the caption and the figure, and hides the hint.
    void SetupMotivationText(int motivation);
    void ToggleMotivationText(bool shown);
    int Motivation() const { return motivation_; }

    // The success-percentage modifier a motivation level stands for: 0 -> -50, 1 -> -20,
    // 2 -> 0, 3 and 4 -> +10, 5 -> +30, any other level 0.
    static int GetMotivationModifier(int motivation);
    // The level's figure: the change to a quest's chance ("+5%", "-5%", "0%"), green for 3 to 5,
    // white for 2, dark red otherwise.
    static std::string MotivationText(int motivation);
    // What one adventurer of this level sent on a quest does to its success chance, in points:
    // +5 for 3 to 5, -5 for 1, nothing otherwise (the quest's own rule).
    static int GetSuccessChange(int motivation);
    // That change as the chance is written: "+5%", "-5%", "0%".
    static std::string SuccessChangeText(int motivation);
    // The same in words, as the tutorial's motivation picture says it: "Quest success +5%",
    // "Quest success -5%", "Quest success unchanged".
    static std::string EffectText(int motivation);

    Node& icon;
    Node& hint;
    Label& hintText;
    Label* caption;

private:
    int motivation_ = 0;
};
