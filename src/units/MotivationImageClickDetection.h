#pragma once

// The motivation icon of the roster and party screens; a press on it shows the motivation hint.
class MotivationImageClickDetection {
public:
    // The success-percentage modifier a motivation level stands for: 0 -> -50, 1 -> -20,
    // 2 -> 0, 3 and 4 -> +10, 5 -> +30, any other level 0.
    static int GetMotivationModifier(int motivation);
};
