#pragma once
#include <stdexcept>
#include <string>

// An error the game raises for a state that should be impossible ("Gold less than 0",
// "No unit with id: ..."). It abandons the operation that raised it: the frame loop and the
// routine scheduler log it and carry on with the next routine or input event.
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};
