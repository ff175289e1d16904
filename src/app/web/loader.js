// The page's loader: checks that the browser has what the game needs, downloads the game's
// files with a progress bar (bytes received of the total, then "Preparing…"), says so plainly
// when a download fails and offers to try again, hands the files to the game, and keeps the
// game on the device: the service worker (sw.js) for playing offline, and the browser asked to
// keep the storage where the save lives.
(function () {
  'use strict';
  // The files fetched before the first frame. Their sizes come from the build's list
  // (guildhallSizes), else from the server's Content-Length.
  var FILES = ['guildhall.js', 'guildhall.wasm', 'guildhall.data'];

  var params = new URLSearchParams(location.search);
  var loading = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var fill = bar.firstElementChild;
  var line = document.getElementById('line');
  var problem = document.getElementById('problem');
  var retry = document.getElementById('retry');
  var retryAction = null;

  // What the page is doing, for anyone curious in the console and for the page's tests.
  var state = window.guildhallLoad = { phase: 'checking', received: 0, total: 0, files: {} };

  function megabytes(bytes) { return (bytes / 1048576).toFixed(1); }

  function showProgress() {
    var received = 0, total = 0, known = true;
    FILES.forEach(function (name) {
      var file = state.files[name];
      if (!file) { known = false; return; }
      received += file.received;
      if (file.total > 0) total += Math.max(file.total, file.received); else known = false;
    });
    state.received = received;
    state.total = known ? total : 0;
    var share = known && total > 0 ? Math.min(1, received / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + '%';
    bar.setAttribute('aria-valuenow', Math.round(share * 100));
    line.textContent = known && total > 0 ? 'Downloading ' + megabytes(received) + ' of ' + megabytes(total) + ' MB'
                                          : 'Downloading ' + megabytes(received) + ' MB';
  }

  function showProblem(text, action) {
    state.phase = 'failed';
    state.problem = text;
    loading.hidden = false;
    bar.hidden = true;
    line.hidden = true;
    problem.textContent = text;
    problem.hidden = false;
    retryAction = action;
    retry.hidden = !action;
  }

  retry.addEventListener('click', function () {
    var action = retryAction;
    retryAction = null;
    retry.hidden = true;
    problem.hidden = true;
    bar.hidden = false;
    line.hidden = false;
    if (action) action();
  });

  // ---- What the browser must have
  function missingFeatures() {
    var missing = [];
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') missing.push('WebAssembly');
    var canvas = document.createElement('canvas');
    if (!canvas.getContext || !canvas.getContext('2d')) missing.push('canvas drawing');
    if (!window.indexedDB) missing.push('IndexedDB storage');
    if (typeof fetch !== 'function' || typeof Promise !== 'function') missing.push('fetch');
    if (typeof FontFace !== 'function' || !document.fonts) missing.push('web fonts');
    return missing;
  }

  // ---- The download
  var bodies = {};

  // A download that receives nothing for this long has failed (a phone's connection can stall
  // without ever closing).
  var STALL_MS = 30000;

  function download(name) {
    var file = state.files[name] = { received: 0, total: guildhallSizes[name] || 0 };
    var stopper = typeof AbortController === 'function' ? new AbortController() : null;
    var watchdog = null;
    var watch = function () {
      clearTimeout(watchdog);
      if (stopper) watchdog = setTimeout(function () { stopper.abort(); }, STALL_MS);
    };
    watch();
    return fetch(name, stopper ? { signal: stopper.signal } : {}).then(function (response) {
      watch();
      if (!response.ok) throw new Error(name + ': the server answered ' + response.status);
      if (!file.total && !response.headers.get('Content-Encoding')) file.total = Number(response.headers.get('Content-Length')) || 0;
      showProgress();
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) { file.received = buffer.byteLength; showProgress(); return buffer; });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var pump = function () {
        return reader.read().then(function (step) {
          if (step.done) return;
          watch();
          chunks.push(step.value);
          file.received += step.value.byteLength;
          showProgress();
          return pump();
        });
      };
      return pump().then(function () {
        var whole = new Uint8Array(file.received);
        var at = 0;
        chunks.forEach(function (chunk) { whole.set(chunk, at); at += chunk.byteLength; });
        return whole.buffer;
      });
    }).then(function (buffer) {
      clearTimeout(watchdog);
      bodies[name] = buffer;
      file.total = file.received;
      showProgress();
    }, function (error) {
      clearTimeout(watchdog);
      throw error;
    });
  }

  // Downloads what is still missing (a second try keeps the files that arrived whole).
  function downloadAll() {
    state.phase = 'downloading';
    FILES.forEach(function (name) { if (bodies[name]) state.files[name] = { received: bodies[name].byteLength, total: bodies[name].byteLength }; });
    var pending = FILES.filter(function (name) { return !bodies[name]; }).map(download);
    showProgress();
    Promise.all(pending).then(start, function (error) {
      console.warn('Guildhall: the download failed: ' + error);
      FILES.forEach(function (name) { if (!bodies[name]) delete state.files[name]; });
      showProblem('The game could not be downloaded. Check the connection, then try again.', downloadAll);
    });
  }

  // ---- The game
  function start() {
    state.phase = 'preparing';
    bar.classList.add('preparing');
    bar.setAttribute('aria-valuenow', 100);
    line.textContent = 'Preparing\u2026';
    var wasm = bodies['guildhall.wasm'], data = bodies['guildhall.data'];
    var Module = window.Module = {
      // ?seed=N plays a given seed (tests and bug reports); otherwise the game picks one.
      // ?skip-tutorial starts a brand-new guild past the tutorial (the page's tests).
      arguments: (params.has('seed') ? ['--seed', params.get('seed')] : []).concat(params.has('skip-tutorial') ? ['--skip-tutorial'] : []),
      canvas: document.getElementById('game'),
      wasmBinary: wasm,
      // The packed content, already downloaded.
      getPreloadedPackage: function (name) {
        if (String(name).split('/').pop() !== 'guildhall.data' || !data) return null;
        var handed = data;
        data = null;
        return handed;
      },
      // Anything else the game fetches lies beside this page.
      locateFile: function (path) { return path; },
      print: function (text) { console.log(text); },
      // The game's log lines ("[info] ...", "[warning] ...", "[error] ...") at their own level in
      // the console, so that a real warning stands out from the launch's notes.
      printErr: function (text) {
        var level = /^\[(info|warning|error)\] /.exec(String(text));
        (level ? { info: console.info, warning: console.warn, error: console.error }[level[1]] : console.warn).call(console, text);
      },
      onAbort: function (what) {
        showProblem('Guildhall could not start (' + what + '). Try again; if it keeps happening, the browser may be out of memory.',
          function () { location.reload(); });
      },
    };
    Module.guildhallWidgets = function () {
      return Module.UTF8ToString(Module._web_widgets()).split('\n').filter(Boolean).map(JSON.parse);
    };
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([bodies['guildhall.js']], { type: 'text/javascript' }));
    delete bodies['guildhall.js'];
    document.body.appendChild(script);
  }

  window.guildhallStarted = function () {
    window.guildhallRunning = true;
    state.phase = 'running';
    loading.hidden = true;
    keepOnTheDevice();
  };
  window.guildhallFailed = function (message) {
    showProblem(message, function () { location.reload(); });
  };

  // ---- Kept on the device
  // Whether the browser keeps the storage where the save lives: the settings show it.
  var storage = window.guildhallStorage = {
    state: 'unknown', // 'kept', 'may-clear' or 'unknown' (the browser does not say)
    asked: false,
    refresh: function () {
      if (!navigator.storage || !navigator.storage.persisted) return;
      navigator.storage.persisted().then(function (kept) { storage.state = kept ? 'kept' : 'may-clear'; }, function () {});
    },
    // Asked once a page, at the player's first decision, and when the game is installed.
    ask: function (again) {
      keepForOffline();
      if (!navigator.storage || !navigator.storage.persist || storage.state === 'kept' || (storage.asked && !again)) return;
      storage.asked = true;
      navigator.storage.persist().then(function (kept) { storage.state = kept ? 'kept' : 'may-clear'; }, function () {});
    },
  };
  storage.refresh();
  window.addEventListener('appinstalled', function () { storage.ask(true); });

  function keepOnTheDevice() {
    if (window.matchMedia && (matchMedia('(display-mode: standalone)').matches || matchMedia('(display-mode: fullscreen)').matches)) {
      storage.ask(true);
    }
    // The files for offline play come after the first card: at the player's first decision, or
    // a while into the first look, so that they never slow the first visit's download.
    setTimeout(keepForOffline, 20000);
  }

  var offlineAsked = false;
  function keepForOffline() {
    if (offlineAsked || !('serviceWorker' in navigator) || !window.guildhallRunning) return;
    offlineAsked = true;
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      window.guildhallOffline = registration;
      // A newer build, if the server has one, installs while this one plays.
      if (registration.active) registration.update().catch(function () {});
    }, function (error) { console.warn('Guildhall: no offline play: ' + error); });
  }

  // A newer build that finished installing while an older one played takes over before
  // anything is downloaded, so that a page never mixes the files of two builds. With several
  // pages of the game open it waits until they are closed.
  function newerBuildFirst() {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return Promise.resolve(false);
    return navigator.serviceWorker.getRegistration().then(function (registration) {
      var waiting = registration && registration.waiting;
      if (!waiting) return false;
      return new Promise(function (resolve) {
        var channel = new MessageChannel();
        var answered = false;
        // Taking over, the new build becomes the page's worker: the page starts again with it.
        var restart = function () { location.reload(); };
        var answer = function (activating) {
          if (answered) return;
          answered = true;
          clearTimeout(timer);
          if (!activating) navigator.serviceWorker.removeEventListener('controllerchange', restart);
          resolve(activating);
        };
        var timer = setTimeout(function () { answer(false); }, 10000);
        navigator.serviceWorker.addEventListener('controllerchange', restart);
        channel.port1.onmessage = function (event) { answer(!!(event.data && event.data.activating)); };
        waiting.postMessage({ type: 'take-over' }, [channel.port2]);
      });
    }, function () { return false; });
  }

  var missing = missingFeatures();
  if (missing.length) {
    showProblem('This browser cannot run Guildhall: it lacks ' + missing.join(', ') + '. Open the game in an up-to-date browser.', null);
    return;
  }
  newerBuildFirst().then(function (reloading) { if (!reloading) downloadAll(); });
})();
