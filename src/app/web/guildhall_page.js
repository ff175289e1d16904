// The page's side of the game's phone manners (app/PhoneManners.h) and of the settings' lines
// about the device: the screen kept awake (the Screen Wake Lock, where the browser has one), a
// short buzz, and the browser's keeping of the storage (loader.js asks and remembers).
mergeInto(LibraryManager.library, {
  $GHPage: {
    wanted: false,   // the game wants the screen awake
    lock: null,      // the wake lock held, if any
    asking: false,
    // Holds the lock while it is wanted and the page is shown (a hidden page loses it; it is
    // taken again when the page comes back), lets it go when it is not.
    sync: function () {
      if (!navigator.wakeLock) return;
      if (GHPage.wanted && !GHPage.lock && !GHPage.asking && document.visibilityState === 'visible') {
        GHPage.asking = true;
        navigator.wakeLock.request('screen').then(function (lock) {
          GHPage.asking = false;
          GHPage.lock = lock;
          lock.addEventListener('release', function () { if (GHPage.lock === lock) GHPage.lock = null; });
          if (!GHPage.wanted) GHPage.sync();
        }, function () { GHPage.asking = false; });
      } else if (!GHPage.wanted && GHPage.lock) {
        var held = GHPage.lock;
        GHPage.lock = null;
        held.release().catch(function () {});
      }
    },
  },

  web_keep_awake__deps: ['$GHPage'],
  web_keep_awake: function (on) {
    if (!GHPage.listening) {
      GHPage.listening = true;
      document.addEventListener('visibilitychange', GHPage.sync);
      // For the page's tests and the curious: whether the game wants the screen awake now.
      Module.guildhallKeepsAwake = function () { return GHPage.wanted; };
    }
    GHPage.wanted = !!on;
    GHPage.sync();
  },

  web_can_buzz: function () { return typeof navigator.vibrate === 'function' ? 1 : 0; },
  web_buzz: function () {
    if (typeof navigator.vibrate === 'function') {
      try { navigator.vibrate(20); } catch (e) {}
    }
  },

  web_ask_to_keep_storage: function () { if (window.guildhallStorage) window.guildhallStorage.ask(false); },
  // 1: the browser keeps the storage, 2: it may clear it, 0: it does not say.
  web_storage_keeping: function () {
    var state = window.guildhallStorage ? window.guildhallStorage.state : 'unknown';
    return state === 'kept' ? 1 : state === 'may-clear' ? 2 : 0;
  },
});
