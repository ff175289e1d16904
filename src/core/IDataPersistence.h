#pragma once
#include <vector>

struct GameData;

// The contract of the objects that take part in every load and save of the game state
// (the state readers and the state writers). Each live participant is known from its
// construction to its destruction, in the order of construction, so the save-file manager
// can collect them as the scene's objects that implement this contract.
class IDataPersistence {
public:
    // Receive the state just loaded (or just made the reference copy by a save).
    virtual void LoadData(const GameData& data) = 0;
    // May change the state, or replace it by another record, just before it is written.
    virtual void SaveData(GameData& data) = 0;

    // Every participant alive now, in the order in which they were created.
    static std::vector<IDataPersistence*> LiveParticipants();

    IDataPersistence(const IDataPersistence&) = delete;
    IDataPersistence& operator=(const IDataPersistence&) = delete;

protected:
    IDataPersistence();
    virtual ~IDataPersistence();
};
