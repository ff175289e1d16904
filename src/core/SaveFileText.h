#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/GameData.h"

// The save file's text of one state after another, made by the thread that writes the file.
// It keeps what it wrote last time for each of the file's values, and for each record of a
// list the text of that very record (see RecordList::SameRecord): the next save writes only
// the values and records that changed since and copies the rest. What comes out is always
// what GameDataToJson gives for the state. Used by one thread at a time.
class SaveFileText {
public:
    SaveFileText();
    ~SaveFileText();
    SaveFileText(const SaveFileText&) = delete;
    SaveFileText& operator=(const SaveFileText&) = delete;

    // The text of data's save file. Raises std::runtime_error for a text that is not UTF-8,
    // keeping what it had.
    std::string Make(const GameData& data);

    // What one of the file's values was written as last time.
    class Kept;

private:
    std::vector<std::unique_ptr<Kept>> kept_;
    // The size of the last file made: room for the next one is made once, ahead.
    std::size_t lastSize_ = 0;
};
