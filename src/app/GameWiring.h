#pragma once

// The one place where the layers of the game are plugged together. A lower layer (the header,
// the deck, the day) knows nothing of the rules and screens above it: it raises an event or
// asks through an interface it defines, and this connects each of them to the subsystem that
// answers. Connecting again changes nothing; every connection only forwards to the class-level
// operations of the subsystem, which act on its `current` instance.
namespace GameWiring {
void Connect();
}
