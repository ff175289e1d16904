#pragma once
#include <string>

class Label;
class Node;

// A motivation face (on the request card and in an adventurer's details): held,
// it shows what the adventurer's motivation does to a quest's success chance ("30%" in green
// for a grinning adventurer); let go, the hint hides again.
//
// The widget does not own its parts: the screen builds the icon, the hint and its label and
// keeps this beside them.
class MotivationImageClickDetection {
public:
    MotivationImageClickDetection(Node& icon, Node& hint, Label& hintText);
    MotivationImageClickDetection(const MotivationImageClickDetection&) = delete;
    MotivationImageClickDetection& operator=(const MotivationImageClickDetection&) = delete;

    // Keeps the level, writes the hint and hides it.
    void SetupMotivationText(int motivation);
    void ToggleMotivationText(bool shown);
    int Motivation() const { return motivation_; }

    // The success-percentage modifier a motivation level stands for: 0 -> -50, 1 -> -20,
    // 2 -> 0, 3 and 4 -> +10, 5 -> +30, any other level 0.
    static int GetMotivationModifier(int motivation);
    // The hint's text: the modifier as "30%" in green for 3 to 5, white for 2, dark red otherwise.
    static std::string MotivationText(int motivation);

    Node& icon;
    Node& hint;
    Label& hintText;

private:
    int motivation_ = 0;
};
