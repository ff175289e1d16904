// The browser half of the web back end: a 2D canvas for drawing, the canvas's own text
// measuring and drawing, the browser's own picture decoding, Web Audio for music (streamed)
// and the four effect channels, pointer and touch events as the one finger, the keyboard's game
// keys, the browser's back navigation as the back key, and the page's visibility as the game's
// focus. The C++ half (src/platform/web) calls these functions and receives events through the
// exported functions named `_web_*`.
mergeInto(LibraryManager.library, {
  $GH: {
    canvas: null,
    ctx: null,
    textures: [null],      // id -> canvas (id 0 is "no texture")
    freeIds: [],
    tints: null,           // texture id -> Map(level and colour -> tinted canvas)
    mips: null,            // texture id -> [half, quarter, ...] copies
    measureCtx: null,
    measureFont: '',       // the font the measuring context is set to
    lineRatios: null,      // face, weight and slant -> line height per pixel of font size
    audio: null,           // the AudioContext, made on the first touch
    buffers: null,         // package path -> AudioBuffer, or a Promise while decoding
    clipBytes: null,       // package path -> Promise of the clip's bytes (fetched once)
    files: null,           // the packed index (web-files.json): file -> URL beside the page
    waiting: {},           // texture id -> its load, while the picture is being fetched
    loading: 0,            // pictures being fetched or decoded
    missed: 0,             // pictures drawn before they were there, since the game last asked
    soundsFetched: false,
    players: [],           // player index -> {source, gain, path, loop, volume, pitch}
    pending: [],           // plays asked for before the sound was unlocked
    width: 0,
    height: 0,

    // The file beside the page that holds the packed file's content, if the content is there.
    url: function (file) {
      if (!GH.files) {
        try {
          GH.files = JSON.parse(FS.readFile('/content/web-files.json', { encoding: 'utf8' })).urls || {};
        } catch (e) {
          GH.files = {};
        }
      }
      return GH.files[file] || null;
    },
    // Fetches and decodes the picture into texture `id`, again a few times if the network fails.
    loadPicture: function (id, file, attempt) {
      var token = GH.waiting[id];
      var url = GH.url(file), own = null;
      if (!url) {
        try {
          own = url = URL.createObjectURL(new Blob([FS.readFile(file)]));
        } catch (e) {
          console.error('Guildhall: picture ' + file + ' is missing');
          return;
        }
      }
      ++GH.loading;
      var image = new Image();
      image.decoding = 'async';
      image.src = url;
      image.decode().then(function () {
        // A bitmap stays decoded; an image the browser may decode again at a draw.
        return window.createImageBitmap ? createImageBitmap(image).catch(function () { return image; }) : image;
      }).then(function (picture) {
        --GH.loading;
        if (own) URL.revokeObjectURL(own);
        if (GH.waiting[id] !== token) return; // given back meanwhile
        delete GH.waiting[id];
        GH.textures[id] = picture;
      }, function () {
        --GH.loading;
        if (own) URL.revokeObjectURL(own);
        if (GH.waiting[id] !== token) return;
        if (attempt < 5) {
          setTimeout(function () { if (GH.waiting[id] === token) GH.loadPicture(id, file, attempt + 1); }, 500 << attempt);
        } else {
          delete GH.waiting[id];
          console.error('Guildhall: picture ' + file + ' could not be loaded');
        }
      });
    },
    adopt: function (canvas) {
      var id = GH.freeIds.length ? GH.freeIds.pop() : GH.textures.length;
      GH.textures[id] = canvas;
      return id;
    },
    font: function (face, bold, italic, px) {
      var family = face === 1 ? 'GuildDisplay, "Linux Libertine O", Georgia, serif' : 'GuildBody, Lato, "Helvetica Neue", Arial, sans-serif';
      return (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + px + 'px ' + family;
    },
    rgba: function (r, g, b, a) {
      return 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
    },
    // The texture at a size near the one it is drawn at: a picture drawn at half its size or
    // less is drawn from a copy halved once or more (made once, kept), so the canvas filters
    // far fewer pixels every frame. Returns [picture, its scale to the original].
    level: function (id, scale) {
      var source = GH.textures[id];
      var factor = 1;
      var levels = GH.mips.get(id);
      var index = 0;
      while (scale * 2 <= factor && source.width >= 64 && source.height >= 64) {
        if (!levels) { levels = []; GH.mips.set(id, levels); }
        var next = levels[index];
        if (!next) {
          next = document.createElement('canvas');
          next.width = Math.max(1, Math.round(source.width / 2));
          next.height = Math.max(1, Math.round(source.height / 2));
          var c = next.getContext('2d');
          c.imageSmoothingQuality = 'high';
          c.drawImage(source, 0, 0, next.width, next.height);
          levels[index] = next;
        }
        source = next;
        factor /= 2;
        ++index;
      }
      return [source, factor, index];
    },
    // The picture multiplied by a colour (alpha excluded: that is the canvas's globalAlpha).
    tinted: function (id, source, level, r, g, b) {
      // Tints in steps of 4 per channel: a card's tint follows the finger, and each step is a copy.
      var step = function (v) { return Math.min(255, (v + 2) & ~3); };
      r = step(r); g = step(g); b = step(b);
      if (r === 255 && g === 255 && b === 255) return source;
      var key = (level << 24) | (r << 16) | (g << 8) | b;
      var perTexture = GH.tints.get(id);
      if (!perTexture) { perTexture = new Map(); GH.tints.set(id, perTexture); }
      var made = perTexture.get(key);
      if (made) {
        perTexture.delete(key); perTexture.set(key, made); // the most recently used stays longest
        return made;
      }
      // A colour animation must not grow it for ever: the least recently used copy goes.
      if (perTexture.size >= 48) perTexture.delete(perTexture.keys().next().value);
      made = document.createElement('canvas');
      made.width = source.width; made.height = source.height;
      var c = made.getContext('2d');
      c.drawImage(source, 0, 0);
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      c.fillRect(0, 0, made.width, made.height);
      c.globalCompositeOperation = 'destination-in';
      c.drawImage(source, 0, 0);
      perTexture.set(key, made);
      return made;
    },
    context: function () {
      if (!GH.audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        GH.audio = new Context();
      }
      return GH.audio;
    },
    // The clip's bytes, fetched once from beside the page (or read from the package).
    fetched: function (path) {
      var known = GH.clipBytes.get(path);
      if (known) return known;
      var url = GH.url(path);
      var promise = url ? fetch(url).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      }) : new Promise(function (resolve) {
        var bytes = FS.readFile(path);
        resolve(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
      });
      promise = promise.catch(function (e) {
        GH.clipBytes.delete(path); // asked again at its next play
        console.warn('Guildhall: sound ' + path + ' could not be fetched: ' + e);
        return null;
      });
      GH.clipBytes.set(path, promise);
      return promise;
    },
    buffer: function (path) {
      var known = GH.buffers.get(path);
      if (known) return known;
      var ctx = GH.context();
      if (!ctx) return null;
      var promise = GH.fetched(path).then(function (bytes) {
        if (!bytes) { GH.buffers.delete(path); return null; }
        return ctx.decodeAudioData(bytes.slice(0)).then(function (decoded) {
          GH.buffers.set(path, decoded);
          return decoded;
        }, function () { GH.buffers.delete(path); return null; });
      });
      GH.buffers.set(path, promise);
      return promise;
    },
    // The sound effects, fetched once the first screen is up (or at the first touch, which is
    // when a sound may first play): the first screen does not wait for them.
    fetchSounds: function () {
      if (GH.soundsFetched) return;
      GH.soundsFetched = true;
      GH.url('');
      Object.keys(GH.files).forEach(function (file) {
        if (file.indexOf('/content/audio/se/') === 0) GH.fetched(file);
      });
    },
    // The music plays from a media element, which streams it: it starts playing long before
    // the whole clip has arrived. It is fetched only when it is first to play (the first touch).
    startStream: function (p, url) {
      var ctx = GH.audio;
      if (!p.element || p.streamed !== url) {
        if (p.element) p.element.pause();
        var element = new Audio();
        element.preload = 'auto';
        element.src = url;
        p.element = element;
        p.streamed = url;
        ctx.createMediaElementSource(element).connect(GH.gainOf(p));
      }
      p.element.loop = p.loop;
      p.element.preservesPitch = false;
      p.element.playbackRate = p.pitch;
      p.element.currentTime = 0;
      var playing = p.element.play();
      if (playing && playing.catch) playing.catch(function () {});
    },
    // The player's volume control, made with the sound context (which comes with the first touch).
    gainOf: function (p) {
      var ctx = GH.audio;
      if (!ctx) return null;
      if (!p.gain) { p.gain = ctx.createGain(); p.gain.connect(ctx.destination); }
      p.gain.gain.value = p.volume;
      return p.gain;
    },
    stopPlayer: function (p) {
      if (p && p.element) p.element.pause();
      if (p && p.source) {
        try { p.source.stop(); } catch (e) {}
        p.source.disconnect();
        p.source = null;
      }
    },
    startPlayer: function (index) {
      var p = GH.players[index];
      var ctx = GH.audio;
      if (!p || !ctx || !p.path) return;
      GH.stopPlayer(p);
      if (index === 0 && GH.url(p.path)) { GH.startStream(p, GH.url(p.path)); return; }
      var asked = ctx.currentTime;
      var token = {};
      p.token = token;
      var begin = function (decoded) {
        if (!decoded || p.token !== token) return;
        var late = ctx.currentTime - asked;
        if (!p.loop && late > 0.25) return; // a short effect that missed its moment stays silent
        var source = ctx.createBufferSource();
        source.buffer = decoded;
        source.loop = p.loop;
        source.playbackRate.value = p.pitch;
        source.connect(GH.gainOf(p));
        source.start(0, p.loop ? 0 : Math.max(0, late));
        p.source = source;
      };
      var b = GH.buffer(p.path);
      if (b && typeof b.then === 'function') b.then(begin); else begin(b);
    },
  },

  web_canvas_init__deps: ['$GH'],
  web_canvas_init: function () {
    GH.tints = new Map();
    GH.mips = new Map();
    GH.buffers = new Map();
    GH.clipBytes = new Map();
    // For the page's tests and measurements: pictures still on their way.
    Module.guildhallPicturesLoading = function () { return GH.loading; };
    GH.canvas = document.getElementById('game');
    GH.ctx = GH.canvas.getContext('2d', { alpha: false });
    GH.measureCtx = document.createElement('canvas').getContext('2d');
    var canvas = GH.canvas;
    var scale = function () { return window.devicePixelRatio || 1; };
    var resize = function () {
      var s = scale();
      var w = Math.max(1, Math.round(canvas.clientWidth * s));
      var h = Math.max(1, Math.round(canvas.clientHeight * s));
      if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
      GH.width = w; GH.height = h;
    };
    resize();
    window.addEventListener('resize', resize);
    var finger = null;     // the pointer that is the finger now
    var at = function (e) {
      var r = canvas.getBoundingClientRect();
      var s = canvas.width / Math.max(1, r.width);
      return [(e.clientX - r.left) * s, (e.clientY - r.top) * s];
    };
    var unlock = function () {
      GH.fetchSounds();
      var ctx = GH.context();
      if (ctx && ctx.state !== 'running') ctx.resume();
      var waiting = GH.pending; GH.pending = [];
      waiting.forEach(function (i) { if (GH.players[i] && GH.players[i].loop) GH.startPlayer(i); });
    };
    canvas.addEventListener('pointerdown', function (e) {
      unlock();
      if (finger !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      finger = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      var p = at(e); Module._web_pointer(0, p[0], p[1]);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerId !== finger) return;
      var p = at(e); Module._web_pointer(1, p[0], p[1]);
      e.preventDefault();
    });
    var up = function (e) {
      if (e.pointerId !== finger) return;
      finger = null;
      var p = at(e); Module._web_pointer(2, p[0], p[1]);
      e.preventDefault();
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    // The page must not scroll, zoom or open menus under the game.
    ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'contextmenu', 'dblclick'].forEach(function (name) {
      canvas.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
    });
    canvas.addEventListener('touchstart', unlock, { passive: true });
    window.addEventListener('keyup', function (e) {
      if (e.key === 'Escape') Module._web_back();
    });
    // The keyboard as in the window: the arrows and A / D decide the front card (a held key
    // decides one), Enter and Space press the focused button or a dialogue's Continue, Tab and
    // Shift+Tab move the focus between the buttons (the page's own focus stays on the game).
    var gameKeys = { ArrowLeft: 0, a: 0, A: 0, ArrowRight: 1, d: 1, D: 1, Enter: 2, ' ': 2 };
    window.addEventListener('keydown', function (e) {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      if (e.key === 'Tab') {
        e.preventDefault();
        Module._web_key(e.shiftKey ? 4 : 3);
        return;
      }
      var key = gameKeys[e.key];
      if (key === undefined) return;
      e.preventDefault();
      if (!e.repeat) Module._web_key(key);
    });
    // The browser's back button is the game's back key: one entry of our own stays on the
    // history, so going back returns here and tells the game.
    history.pushState({ guildhall: true }, '');
    window.addEventListener('popstate', function () {
      Module._web_back();
      history.pushState({ guildhall: true }, '');
    });
    var hidden = function () { Module._web_background(); };
    document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') hidden(); });
    window.addEventListener('pagehide', hidden);
    window.addEventListener('blur', function () { Module._web_focus_lost(); });
  },

  web_canvas_width__deps: ['$GH'],
  web_canvas_width: function () { return GH.width; },
  web_canvas_height__deps: ['$GH'],
  web_canvas_height: function () { return GH.height; },

  web_begin_frame__deps: ['$GH'],
  web_begin_frame: function (r, g, b) {
    var c = GH.ctx;
    c.restore(); // lifts the last frame's clip
    c.save();
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    c.fillRect(0, 0, GH.canvas.width, GH.canvas.height);
  },
  web_end_frame: function () {},

  web_texture_from_rgba__deps: ['$GH'],
  web_texture_from_rgba: function (pixels, width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = width; canvas.height = height;
    var c = canvas.getContext('2d');
    var data = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(pixels, pixels + width * height * 4)), width, height);
    c.putImageData(data, 0, 0);
    return GH.adopt(canvas);
  },
  web_texture_release__deps: ['$GH'],
  web_texture_release: function (id) {
    if (id > 0 && (GH.textures[id] || GH.waiting[id])) {
      GH.textures[id] = null; delete GH.waiting[id]; GH.tints.delete(id); GH.mips.delete(id); GH.freeIds.push(id);
    }
  },
  // A packed picture's texture: made empty now, drawn once the browser has fetched and decoded
  // the picture (the package holds only its size).
  web_picture_texture__deps: ['$GH'],
  web_picture_texture: function (filePtr, width, height) {
    var id = GH.freeIds.length ? GH.freeIds.pop() : GH.textures.length;
    GH.textures[id] = null;
    GH.waiting[id] = { width: width, height: height };
    GH.loadPicture(id, UTF8ToString(filePtr), 0);
    return id;
  },
  web_pictures_missed__deps: ['$GH'],
  web_pictures_missed: function () {
    var missed = GH.missed;
    GH.missed = 0;
    return missed;
  },

  // The canvas's measurements for the shared label layout (src/platform/LabelLayout.h), which
  // breaks the lines and picks the size; the page only measures and draws.
  web_text_width__deps: ['$GH'],
  web_text_width: function (face, bold, italic, px, textPtr) {
    var m = GH.measureCtx;
    var font = GH.font(face, bold, italic, px);
    if (GH.measureFont !== font) { m.font = font; GH.measureFont = font; }
    return m.measureText(UTF8ToString(textPtr)).width;
  },
  // The font's own distance between lines, as the window's fonts give it (ascent, descent and
  // line gap): the page's "normal" line height, measured once per face, weight and slant at a
  // large size and scaled.
  web_line_skip__deps: ['$GH'],
  web_line_skip: function (face, bold, italic, px) {
    var key = face * 4 + (bold ? 2 : 0) + (italic ? 1 : 0);
    var ratios = GH.lineRatios || (GH.lineRatios = []);
    if (!ratios[key]) {
      var probe = document.createElement('div');
      probe.style.cssText = 'position:absolute;left:-10000px;top:0;visibility:hidden;white-space:pre;line-height:normal;' +
        'margin:0;padding:0;border:0';
      probe.style.font = GH.font(face, bold, italic, 200);
      probe.style.lineHeight = 'normal';
      probe.textContent = 'Hg';
      document.body.appendChild(probe);
      var measured = probe.getBoundingClientRect().height / 200;
      document.body.removeChild(probe);
      // A page that cannot say (no layout yet) gets the body font's own proportion.
      ratios[key] = measured > 0.5 && measured < 3 ? measured : 1.2;
    }
    return ratios[key] * px;
  },

  // Draws one laid-out label: pieces as JSON [{t, x, line, r, g, b, a, bold, italic}] onto a
  // texture of width x height, lineHeight pixels a line. Returns the texture id.
  web_text_texture__deps: ['$GH'],
  web_text_texture: function (json, face, px, lineHeight, width, height) {
    var pieces = JSON.parse(UTF8ToString(json));
    var canvas = document.createElement('canvas');
    canvas.width = Math.max(1, width);
    canvas.height = Math.max(1, height);
    var c = canvas.getContext('2d');
    c.textBaseline = 'middle';
    for (var i = 0; i < pieces.length; ++i) {
      var piece = pieces[i];
      c.font = GH.font(face, piece.bold, piece.italic, px);
      c.fillStyle = GH.rgba(piece.r, piece.g, piece.b, piece.a);
      c.fillText(piece.t, piece.x, lineHeight * (piece.line + 0.5));
    }
    return GH.adopt(canvas);
  },

  // Triangles as the scene renderer sends them: quads of two triangles (a, b, c) (a, c, d).
  // A quad is drawn as one transformed picture or a filled parallelogram; vertices are
  // [x, y, u, v] floats and [r, g, b, a] bytes.
  web_draw_triangles__deps: ['$GH'],
  web_draw_triangles: function (texture, positions, colors, count, indices, indexCount) {
    var c = GH.ctx;
    var P = HEAPF32.subarray(positions >> 2, (positions >> 2) + count * 4);
    var C = HEAPU8.subarray(colors, colors + count * 4);
    var I = HEAP32.subarray(indices >> 2, (indices >> 2) + indexCount);
    var source = texture ? GH.textures[texture] : null;
    if (texture && !source) {
      if (GH.waiting[texture]) ++GH.missed;
      return;
    }
    for (var k = 0; k + 5 < indexCount; k += 6) {
      var a = I[k], b = I[k + 1], cc = I[k + 2], d = I[k + 5];
      var ax = P[a * 4], ay = P[a * 4 + 1], bx = P[b * 4], by = P[b * 4 + 1];
      var cx = P[cc * 4], cy = P[cc * 4 + 1], dx = P[d * 4], dy = P[d * 4 + 1];
      var ca = C[a * 4 + 3], cd = C[d * 4 + 3];
      if (ca === 0 && cd === 0) continue;
      if (!source) {
        var top = GH.rgba(C[a * 4], C[a * 4 + 1], C[a * 4 + 2], ca);
        var bottom = GH.rgba(C[d * 4], C[d * 4 + 1], C[d * 4 + 2], cd);
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.globalAlpha = 1;
        if (top === bottom) {
          c.fillStyle = top;
        } else {
          var gradient = c.createLinearGradient(ax, ay, dx, dy);
          gradient.addColorStop(0, top); gradient.addColorStop(1, bottom);
          c.fillStyle = gradient;
        }
        c.beginPath(); c.moveTo(ax, ay); c.lineTo(bx, by); c.lineTo(cx, cy); c.lineTo(dx, dy); c.closePath();
        c.fill();
        continue;
      }
      // The picture's part under the quad: from a's uv along b's (x) and d's (y).
      var w = source.width, h = source.height;
      var u0 = P[a * 4 + 2] * w, v0 = P[a * 4 + 3] * h;
      var u1 = P[b * 4 + 2] * w, v1 = P[d * 4 + 3] * h;
      var sw = u1 - u0, sh = v1 - v0;
      if (Math.abs(sw) < 1e-3 || Math.abs(sh) < 1e-3) continue;
      // Mean colour of the quad: the scene tints a quad by one colour or a gentle gradient.
      var r = (C[a * 4] + C[d * 4]) >> 1, g = (C[a * 4 + 1] + C[d * 4 + 1]) >> 1, bl = (C[a * 4 + 2] + C[d * 4 + 2]) >> 1;
      var drawnScale = Math.min(Math.hypot(bx - ax, by - ay) / Math.abs(sw), Math.hypot(dx - ax, dy - ay) / Math.abs(sh));
      var chosen = GH.level(texture, drawnScale);
      var picture = GH.tinted(texture, chosen[0], chosen[2], r, g, bl);
      var f = chosen[1];
      u0 *= f; v0 *= f; u1 *= f; v1 *= f; sw *= f; sh *= f;
      c.globalAlpha = ((ca + cd) / 2) / 255;
      var sx = Math.min(u0, u1), sy = Math.min(v0, v1);
      // Unit square -> the quad on screen; a flipped uv flips the square.
      var ox = sw < 0 ? bx : ax, oy = sw < 0 ? by : ay;
      var ex = bx - ax, ey = by - ay, fx = dx - ax, fy = dy - ay;
      if (sw < 0) { ex = -ex; ey = -ey; }
      if (sh < 0) { ox += fx; oy += fy; fx = -fx; fy = -fy; }
      c.setTransform(ex, ey, fx, fy, ox, oy);
      c.drawImage(picture, sx, sy, Math.abs(sw), Math.abs(sh), 0, 0, 1, 1);
    }
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
  },

  web_set_clip__deps: ['$GH'],
  web_set_clip: function (on, x, y, w, h) {
    var c = GH.ctx;
    c.restore();
    c.save();
    if (on) { c.beginPath(); c.rect(x, y, w, h); c.clip(); }
  },

  web_audio_set__deps: ['$GH'],
  web_audio_set: function (index, pathPtr, volume, pitch, loop) {
    var p = GH.players[index];
    if (!p) {
      p = { source: null, gain: null, path: '', loop: false, volume: 1, pitch: 1 };
      GH.players[index] = p;
    }
    p.path = UTF8ToString(pathPtr);
    p.volume = volume; p.pitch = pitch; p.loop = !!loop;
    var ctx = GH.audio;
    GH.gainOf(p);
    if (p.source) { p.source.playbackRate.value = pitch; p.source.loop = p.loop; }
    if (p.element) { p.element.playbackRate = pitch; p.element.loop = p.loop; }
    if (p.path && ctx && index !== 0) GH.buffer(p.path); // decode ahead of the first play
  },
  web_audio_play__deps: ['$GH'],
  web_audio_play: function (index) {
    var p = GH.players[index];
    if (!p) return;
    var ctx = GH.audio;
    if (!ctx || ctx.state !== 'running') {
      if (p.loop && GH.pending.indexOf(index) < 0) GH.pending.push(index);
      if (!ctx) return;
    }
    GH.startPlayer(index);
  },
  web_audio_stop__deps: ['$GH'],
  web_audio_stop: function (index) {
    var p = GH.players[index];
    if (p) { p.token = null; GH.stopPlayer(p); }
  },

  web_now: function () { return performance.now(); },

  // The page's status line: hidden once the game runs, showing the reason when it stops.
  // The game's own time of each recent frame (update and drawing), for the page's measurements.
  web_frame_time: function (ms) {
    var times = Module.guildhallFrameMs || (Module.guildhallFrameMs = []);
    times.push(ms);
    if (times.length > 240) times.shift();
  },
  web_page_started__deps: ['$GH'],
  web_page_started: function () {
    if (window.guildhallStarted) window.guildhallStarted();
    setTimeout(GH.fetchSounds, 5000);
  },
  web_page_failed: function (message) { if (window.guildhallFailed) window.guildhallFailed(UTF8ToString(message)); },

  // The data folder lives in the browser's IndexedDB: loaded once before the game starts,
  // written back after every save. One write-back runs at a time; a save made while one runs
  // is written by the next. Each write-back is one IndexedDB transaction, so a closed tab
  // leaves the last whole state.
  $GHStore: { syncing: false, again: false, folder: '' },
  web_storage_mount__deps: ['$GHStore'],
  web_storage_mount: function (folderPtr) {
    var folder = UTF8ToString(folderPtr);
    GHStore.folder = folder;
    try { FS.mkdir(folder); } catch (e) {}
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      console.error('Guildhall: the browser storage could not be opened: ' + e);
      Module._web_storage_ready(0);
      return;
    }
    FS.syncfs(true, function (error) {
      if (error) console.error('Guildhall: the saved game could not be read from the browser storage: ' + error);
      Module._web_storage_ready(error ? 0 : 1);
    });
  },
  web_storage_flush__deps: ['$GHStore'],
  web_storage_flush: function () {
    if (!GHStore.folder) return;
    if (GHStore.syncing) { GHStore.again = true; return; }
    GHStore.syncing = true;
    var started = performance.now();
    FS.syncfs(false, function (error) {
      GHStore.syncing = false;
      if (error) console.error('Guildhall: the game could not be written to the browser storage: ' + error);
      Module.guildhallSyncs = (Module.guildhallSyncs || 0) + 1;
      // How long the last write-backs took, for the page's measurements.
      var times = Module.guildhallSyncMs || (Module.guildhallSyncMs = []);
      times.push(performance.now() - started);
      if (times.length > 32) times.shift();
      if (GHStore.again) { GHStore.again = false; _web_storage_flush(); }
    });
  },
  web_storage_busy__deps: ['$GHStore'],
  web_storage_busy: function () { return GHStore.syncing || GHStore.again ? 1 : 0; },

  // The game's fonts, packed with the content, registered with the page before the first frame.
  web_fonts_load: function (listPtr) {
    var list = JSON.parse(UTF8ToString(listPtr));
    var loads = list.map(function (f) {
      try {
        var bytes = FS.readFile(f.path);
        var face = new FontFace(f.family, bytes, { weight: f.weight, style: f.style });
        return face.load().then(function (loaded) { document.fonts.add(loaded); }, function (e) {
          console.error('Guildhall: font ' + f.path + ' could not be loaded: ' + e);
        });
      } catch (e) {
        return Promise.resolve();
      }
    });
    Promise.all(loads).then(function () { Module._web_fonts_ready(); });
  },
});
