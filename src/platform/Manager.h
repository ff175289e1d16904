#pragma once
#include <string>
#include <typeinfo>

#include "platform/GameError.h"

// The base registers the manager while the derived object is still being built: the cast only
// computes the address of the whole object, it reads nothing through it. The sanitizer's
// dynamic-type check would flag that cast, so it is switched off for these few lines alone.
#define GUILDHALL_REGISTERS_PARTLY_BUILT __attribute__((no_sanitize("vptr")))

// Every manager of the game is reached through its class-level `current` instance.
// A plain manager simply registers itself: if a second one were created, the later one wins.
// Deriving as `class Header : public Manager<Header>` gives the class its `current`.
template <class T>
class Manager {
public:
    static inline T* current = nullptr;

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

protected:
    GUILDHALL_REGISTERS_PARTLY_BUILT Manager() { current = static_cast<T*>(this); }
    GUILDHALL_REGISTERS_PARTLY_BUILT ~Manager() {
        if (current == static_cast<T*>(this)) current = nullptr;
    }
};

// The persistent singletons (the start-up manager, the save-file manager, the loaded state,
// the day overlay and the music) refuse a second instance: the first one, and the state it
// holds, must outlive anything that tries to replace it. Constructing a second one throws.
template <class T>
class PersistentManager {
public:
    static inline T* current = nullptr;

    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

protected:
    GUILDHALL_REGISTERS_PARTLY_BUILT PersistentManager() {
        if (current != nullptr) {
            throw GameError(std::string("A second persistent manager was refused: ") + typeid(T).name());
        }
        current = static_cast<T*>(this);
    }
    GUILDHALL_REGISTERS_PARTLY_BUILT ~PersistentManager() {
        if (current == static_cast<T*>(this)) current = nullptr;
    }
};
