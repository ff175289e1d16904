// The game in a browser page. The page loads the packed content into /content, the player's
// saves live in the browser's persistent storage mounted at /data, and the game runs one frame
// per animation frame of the page, exactly as the window runs it.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/PhoneManners.h"
#include "platform/Log.h"
#include "platform/WidgetDump.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebImports.h"
#include "ui/SettingsPopup.h"

// The page's phone manners (guildhall_page.js).
extern "C" {
void web_keep_awake(int on);
int web_can_buzz();
void web_buzz();
void web_ask_to_keep_storage();
int web_storage_keeping();
}

namespace {
const char* const DataFolder = "/data";
const char* const ContentFolder = "/content";

// The fonts the page registers before the first frame: the same faces as the window's, cut to
// the characters the game draws (scripts/web-stage).
const char* const Fonts = R"([
  {"path": "/content/fonts/Lato-Regular.woff2", "family": "GuildBody", "weight": "400", "style": "normal"},
  {"path": "/content/fonts/Lato-Bold.woff2", "family": "GuildBody", "weight": "700", "style": "normal"},
  {"path": "/content/fonts/Lato-Italic.woff2", "family": "GuildBody", "weight": "400", "style": "italic"},
  {"path": "/content/fonts/Lato-BoldItalic.woff2", "family": "GuildBody", "weight": "700", "style": "italic"},
  {"path": "/content/fonts/LinLibertine_R.woff2", "family": "GuildDisplay", "weight": "400", "style": "normal"},
  {"path": "/content/fonts/LinLibertine_RB.woff2", "family": "GuildDisplay", "weight": "700", "style": "normal"},
  {"path": "/content/fonts/LinLibertine_RI.woff2", "family": "GuildDisplay", "weight": "400", "style": "italic"},
  {"path": "/content/fonts/LinLibertine_RBI.woff2", "family": "GuildDisplay", "weight": "700", "style": "italic"}
])";

bool storageReady = false;
bool fontsReady = false;
bool failed = false;
// The page is shown once a frame has drawn every picture it holds (the pictures of the first
// screen are fetched as the game makes them), or after this long whatever it holds.
constexpr double LongestWaitForPicturesMs = 10000.0;
bool pageShown = false;
double gameMadeAt = 0.0;
std::uint64_t seed = 0;
bool skipTutorial = false; // a brand-new guild starts past the tutorial (the page's tests)
// Made before the game, which it watches, and gone after it.
PhoneManners manners({[](bool awake) { web_keep_awake(awake ? 1 : 0); }, [] { web_buzz(); },
                      [] { web_ask_to_keep_storage(); }});
std::unique_ptr<Game> game;

// What identifies the current version of a saved file: a save replaces the file (a new node),
// so its inode changes with every write even within one millisecond.
struct FileStamp {
    ino_t inode = 0;
    off_t size = -1;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    return {info.st_ino, info.st_size};
}
FileStamp saveStamp, preferencesStamp;

// After a frame that wrote the save or the settings, the storage is brought up to date.
void FlushIfWritten() {
    const FileStamp save = StampOf(std::string(DataFolder) + "/data.game");
    const FileStamp preferences = StampOf(std::string(DataFolder) + "/preferences.json");
    if (save == saveStamp && preferences == preferencesStamp) return;
    saveStamp = save;
    preferencesStamp = preferences;
    web_storage_flush();
}

void ShowFailure(const std::string& message) {
    failed = true;
    Log::Error(message);
    web_page_failed(message.c_str());
}

void Tick() {
    if (failed || !storageReady || !fontsReady) return;
    try {
        if (!game) {
            game = std::make_unique<Game>(GameOptions{DataFolder, ContentFolder, seed, CreateWebBackend(), skipTutorial});
            game->Observe(&manners);
            gameMadeAt = web_now();
            web_pictures_missed();
        }
        const double started = web_now();
        game->Frame();
        web_frame_time(web_now() - started);
        if (!pageShown && (web_pictures_missed() == 0 || web_now() - gameMadeAt > LongestWaitForPicturesMs)) {
            pageShown = true;
            web_page_started();
        }
        FlushIfWritten();
    } catch (const std::exception& error) {
        ShowFailure(std::string("Guildhall stopped: ") + error.what());
    }
}
} // namespace

extern "C" {
__attribute__((used)) void web_storage_ready(int ok) {
    if (!ok) Log::Error("The browser storage is not available: this session's progress will not be kept");
    storageReady = true;
}
__attribute__((used)) void web_fonts_ready() { fontsReady = true; }
// The shown screen parts, as the headless driver's `widgets` prints them (for the page's tests
// and for anyone curious in the browser's console: Module.guildhallWidgets()).
__attribute__((used)) const char* web_widgets() {
    static std::string dump;
    dump = game ? WidgetDumpText(game->GetScene()) : std::string();
    return dump.c_str();
}


}

int main(int argc, char** argv) {
    seed = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) ^ static_cast<std::uint64_t>(std::time(nullptr));
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--skip-tutorial") skipTutorial = true;
    }
    Log::Info("Seed " + std::to_string(seed));
    SettingsPopup::deviceCanBuzz = [] { return web_can_buzz() == 1; };
    SettingsPopup::storageKeeping = [] {
        const int keeping = web_storage_keeping();
        return keeping == 1   ? SettingsPopup::StorageKeeping::Kept
               : keeping == 2 ? SettingsPopup::StorageKeeping::MayBeCleared
                              : SettingsPopup::StorageKeeping::Unknown;
    };
    web_storage_mount(DataFolder);
    web_fonts_load(Fonts);
    emscripten_set_main_loop(Tick, 0, false);
    return 0;
}
