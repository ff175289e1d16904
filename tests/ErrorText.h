#pragma once
#include <functional>
#include <string>

#include "platform/GameError.h"

// The text of the GameError that `operation` raises; "no error" when it raises none.
inline std::string ErrorText(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const GameError& error) {
        return error.what();
    }
    return "no error";
}
