#pragma once
#include <filesystem>
#include <string>

// The platform's per-user folder for an application's saves and settings, made if missing
// (on Linux ~/.local/share/<organisation>/<application>/). Throws BackendUnavailable with a
// one-line message when the platform has none to give.
std::filesystem::path PlatformDataFolder(const std::string& organisation, const std::string& application);
