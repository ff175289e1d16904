#pragma once
#include "records/UnitData.h"

// The guild's assistant: she speaks the dialogue, asks for things herself and guides the
// tutorial, but is never on the roster.
namespace Assistant {

inline constexpr const char* ID = "ASSISTANT";

// Silvia, a level 9 mage of fire and water, fully motivated.
UnitData Unit();

} // namespace Assistant
