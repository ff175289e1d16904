// Writes the game's sound effects and background music into the packed content folder:
//   soundgen <content dir>
// Every run writes exactly the same files.
#include <exception>
#include <filesystem>
#include <iostream>

#include "Cues.h"
#include "Music.h"
#include "Wav.h"

// Returns 2 for a wrong argument count, before touching the disk, and 1 when an exception stops
// the run; files written before that stay in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen <content dir>\n";
        return 2;
    }
    try {
        const std::filesystem::path content = argv[1];
        const std::filesystem::path effects = content / "audio" / "se";
        const std::filesystem::path music = content / "audio" / "music";
        // Opening an output file does not create its folders, so they must exist first; existing
        // ones are left alone.
        std::filesystem::create_directories(effects);
        std::filesystem::create_directories(music);

        for (const soundgen::Cue& cue : soundgen::SoundCues()) {
            soundgen::Samples samples = cue.make(soundgen::kEffectRate);
            // Normalising comes last because the two steps before it can change the peak.
            soundgen::RemoveDc(samples, soundgen::kEffectRate);
            soundgen::FadeEdges(samples, soundgen::kEffectRate, 0.001, 0.008);
            soundgen::NormalisePeak(samples, cue.peakDbfs);
            soundgen::WriteWav(effects / (cue.name + ".wav"), samples, soundgen::kEffectRate);
        }
        // Written without edge fades, which would put a dip where the loop's end meets its start.
        soundgen::WriteWav(music / "guildhall.wav", soundgen::GuildHallMusic(soundgen::kMusicRate),
                           soundgen::kMusicRate, soundgen::kMusicChannels);
    } catch (const std::exception& error) {
        std::cerr << "soundgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
