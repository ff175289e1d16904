#include "units/MotivationImageClickDetection.h"

int MotivationImageClickDetection::GetMotivationModifier(int motivation) {
    switch (motivation) {
    case 0: return -50;
    case 1: return -20;
    case 3:
    case 4: return 10;
    case 5: return 30;
    default: return 0;
    }
}
