// The page's side of the web module (an Emscripten JS library): canvas drawing, pointer input,
// fetch() and WebAudio, called from the C++ backends. It holds browser objects only;
// every decision about the game stays in C++.

mergeInto(LibraryManager.library, {
  $Web: {
    canvas: null,
    ctx: null,
    paths: [],      // handle -> Path2D
    gradients: [],  // handle -> {style, toPath, cover}
    building: null, // the Path2D being made
    field: null,    // gradient record field -> index, as the C++ side names them
    stopField: null,
    clipped: false,
    width: 0,
    height: 0,
    cssWidth: 0,
    cssHeight: 0,
    // Sound: the context is made ahead when the page is idle, or on the first touch, which
    // wakes it; until then voices wait.
    audio: null,
    master: null,
    awake: false,
    volume: 1,
    sounds: {},   // sound name -> {bytes, leadIn, seconds}, checked by the C++ side
    decoded: {},  // sound name -> Promise of its AudioBuffer (or null)
    voices: {},   // voice -> {name, loop, node}
    color: function (r, g, b, a) {
      return 'rgba(' + r + ',' + g + ',' + b + ',' + a + ')';
    },
  },

  dressup_page_start__deps: ['$Web', '$wakeAudio', '$makeAudio', '$quietly'],
  dressup_page_start: function () {
    var canvas = Module['canvas'] || document.getElementById('game');
    Web.canvas = canvas;
    Web.ctx = canvas.getContext('2d', {alpha: false});
    // The canvas covers the window but its safe areas: its backing store is that size in device
    // pixels, so lines stay sharp. The size is read from the window and set on the element here,
    // never read back from the element, so a page whose styles did not apply cannot feed it back
    // (the safe areas then read as none).
    var windowW = 0, windowH = 0, insets = [0, 0, 0, 0], insetsStale = true;
    window.addEventListener('resize', function () { insetsStale = true; });
    function readInsets() {
      var style = getComputedStyle(document.documentElement);
      return ['top', 'right', 'bottom', 'left'].map(function (side) {
        return Math.max(0, parseFloat(style.getPropertyValue('--safe-' + side)) || 0);
      });
    }
    function fitCanvas() {
      var dpr = window.devicePixelRatio || 1;
      if (insetsStale || window.innerWidth !== windowW || window.innerHeight !== windowH) {
        windowW = window.innerWidth;
        windowH = window.innerHeight;
        insets = readInsets();
        insetsStale = false;
        canvas.style.left = insets[3] + 'px';
        canvas.style.top = insets[0] + 'px';
      }
      var cssW = Math.max(1, windowW - insets[1] - insets[3]);
      var cssH = Math.max(1, windowH - insets[0] - insets[2]);
      var w = Math.max(1, Math.round(cssW * dpr));
      var h = Math.max(1, Math.round(cssH * dpr));
      if (cssW !== Web.cssWidth || cssH !== Web.cssHeight) {
        Web.cssWidth = cssW;
        Web.cssHeight = cssH;
        canvas.style.width = cssW + 'px';
        canvas.style.height = cssH + 'px';
      }
      if (w === Web.width && h === Web.height) return;
      Web.width = w;
      Web.height = h;
      canvas.width = w;
      canvas.height = h;
      Web.clipped = false;
      _dressup_resize(w, h);
    }
    function place(e) {
      var rect = canvas.getBoundingClientRect();
      return [(e.clientX - rect.left) * Web.width / Math.max(1, rect.width),
              (e.clientY - rect.top) * Web.height / Math.max(1, rect.height)];
    }
    // One pointer presses; pointer events cover mouse, pen and touch, so a tap is one click. A
    // second finger makes it a gesture: the press is cancelled and nothing is pressed again
    // until every finger is off, so no two-finger gesture clicks anything.
    var active = null;
    var down = {};  // pointerId -> true, for every pointer on the canvas
    var gesture = false;
    function lift(e) {
      delete down[e.pointerId];
      if (Object.keys(down).length === 0) gesture = false;
    }
    canvas.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      wakeAudio();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      down[e.pointerId] = true;
      // Every finger's lift comes back here, or a gesture could stay on for good.
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      if (active !== null || gesture) {
        gesture = true;
        if (active !== null) {
          active = null;
          _dressup_pointer(3, 0, 0);
        }
        return;
      }
      active = e.pointerId;
      var p = place(e);
      _dressup_pointer(0, p[0], p[1]);
    });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerId !== active) return;
      var p = place(e);
      _dressup_pointer(1, p[0], p[1]);
    });
    canvas.addEventListener('pointerup', function (e) {
      wakeAudio();
      lift(e);
      if (e.pointerId !== active) return;
      active = null;
      var p = place(e);
      _dressup_pointer(2, p[0], p[1]);
    });
    // A pointer the canvas lost without its lift (which comes before this) presses no more.
    function lost(e) {
      lift(e);
      if (e.pointerId !== active) return;
      active = null;
      _dressup_pointer(3, 0, 0);
    }
    canvas.addEventListener('pointercancel', lost);
    canvas.addEventListener('lostpointercapture', lost);
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // Belt and braces for browsers that still pan or pinch-zoom despite touch-action.
    document.addEventListener('touchmove', function (e) { e.preventDefault(); }, {passive: false});
    document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
    // Safari starts audio only from a touch's end or a click, so those wake it too.
    document.addEventListener('touchend', wakeAudio, {passive: true});
    document.addEventListener('click', wakeAudio);
    // A hidden page plays no sound; coming back (or back from the page cache) resumes it. Where
    // the browser allows no resume outside a touch, the next touch resumes it.
    document.addEventListener('visibilitychange', function () {
      if (!Web.awake) return;
      if (document.hidden) quietly(Web.audio.suspend()); else quietly(Web.audio.resume());
    });
    window.addEventListener('pageshow', function () {
      if (Web.awake && !document.hidden) quietly(Web.audio.resume());
    });
    // Making the context took some 60 ms of the first tap's task on the throttled phone: where
    // the browser says when it is idle, it is made ahead, once the start scene is on screen (not
    // before: it would hold up the first doll).
    window.addEventListener('dressupstatus', function drawn(e) {
      if (e.detail !== 'drawn') return;
      window.removeEventListener('dressupstatus', drawn);
      if (window.requestIdleCallback) requestIdleCallback(makeAudio, {timeout: 1000});
    });
    fitCanvas();
    function frame(now) {
      fitCanvas();
      _dressup_frame(now);
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);

    // Read-only views for the browser tests.
    Module['sceneName'] = function () { return UTF8ToString(_dressup_scene_name()); };
    Module['adShown'] = function () { return _dressup_ad_shown() !== 0; };
    Module['gameState'] = function () { return UTF8ToString(_dressup_game_state()); };
    Module['doneAhead'] = function () {
      return {ready: _dressup_ahead_ready() !== 0, shown: _dressup_ahead_shown()};
    };
    Module['audioState'] = function () {
      return {
        state: Web.audio ? Web.audio.state : 'none',
        gain: Web.master ? Web.master.gain.value : Web.volume,
        voices: Object.keys(Web.voices).length,
        playing: Object.keys(Web.voices).filter(function (v) { return Web.voices[v].node; }).length,
      };
    };
    Module['ready'] = true;
  },

  dressup_fetch__deps: ['malloc'],
  dressup_fetch: function (id, pathPtr, maxBytes) {
    var path = UTF8ToString(pathPtr);
    fetch('scenes/' + path).then(function (r) {
      return r.ok ? r.arrayBuffer() : null;
    }).then(function (buf) {
      if (!buf || buf.byteLength > maxBytes) return _dressup_fetched(id, 0, -1);
      var ptr = _malloc(Math.max(1, buf.byteLength));
      if (!ptr) return _dressup_fetched(id, 0, -1);
      HEAPU8.set(new Uint8Array(buf), ptr);
      _dressup_fetched(id, ptr, buf.byteLength);
    }, function () {
      _dressup_fetched(id, 0, -1);
    });
  },

  // Paths come segment by segment from the C++ path walk, once per path.
  dressup_canvas_path_begin__deps: ['$Web'],
  dressup_canvas_path_begin: function (handle) {
    Web.building = Web.paths[handle] = new Path2D();
  },
  dressup_canvas_path_move__deps: ['$Web'],
  dressup_canvas_path_move: function (x, y) { Web.building.moveTo(x, y); },
  dressup_canvas_path_line__deps: ['$Web'],
  dressup_canvas_path_line: function (x, y) { Web.building.lineTo(x, y); },
  dressup_canvas_path_curve__deps: ['$Web'],
  dressup_canvas_path_curve: function (x1, y1, x2, y2, x, y) {
    Web.building.bezierCurveTo(x1, y1, x2, y2, x, y);
  },
  dressup_canvas_path_close__deps: ['$Web'],
  dressup_canvas_path_close: function () { Web.building.closePath(); },

  dressup_canvas_free_path__deps: ['$Web'],
  dressup_canvas_free_path: function (handle) {
    Web.paths[handle] = null;
  },

  // The names of a gradient record's fields and of a stop record's, in their order
  // (gradient_record.hpp): from then on every field is read by its name.
  dressup_canvas_describe_gradients__deps: ['$Web'],
  dressup_canvas_describe_gradients: function (fields, stopFields) {
    function indices(names) {
      var at = {};
      names.trim().split(' ').forEach(function (name, i) { at[name] = i; });
      at.count = Object.keys(at).length;
      return at;
    }
    Web.field = indices(UTF8ToString(fields));
    Web.stopField = indices(UTF8ToString(stopFields));
  },

  // A gradient paint of one path, made once: for a fill in gradient space with the matrix to the
  // path's units and the box it paints; for a stroke mapped into the path's units (exact unless
  // the gradient's matrix shears or scales unevenly).
  dressup_canvas_make_gradient__deps: ['$Web'],
  dressup_canvas_make_gradient: function (handle, record, stops) {
    var d = HEAPF64, F = Web.field, S = Web.stopField;
    var at = record >> 3;
    var get = function (name) { return d[at + F[name]]; };
    var t = [get('a'), get('b'), get('c'), get('d'), get('e'), get('f')];
    var stroke = get('forStroke') !== 0;
    var map = function (x, y) {
      return stroke ? [t[0] * x + t[2] * y + t[4], t[1] * x + t[3] * y + t[5]] : [x, y];
    };
    var ctx = Web.ctx;
    var g;
    if (get('radial') === 0) {
      var p1 = map(get('x1'), get('y1')), p2 = map(get('x2'), get('y2'));
      g = ctx.createLinearGradient(p1[0], p1[1], p2[0], p2[1]);
    } else {
      var f = map(get('fx'), get('fy')), c = map(get('cx'), get('cy'));
      var r = get('r') * (stroke ? Math.sqrt(Math.abs(t[0] * t[3] - t[1] * t[2])) : 1);
      g = ctx.createRadialGradient(f[0], f[1], 0, c[0], c[1], r);
    }
    var n = get('stopCount');
    for (var i = 0; i < n; i++) {
      var s = (stops >> 3) + i * S.count;
      g.addColorStop(d[s + S.offset], Web.color(d[s + S.red], d[s + S.green], d[s + S.blue],
                                                d[s + S.alpha]));
    }
    Web.gradients[handle] = {
      style: g,
      toPath: t,
      cover: [get('coverLeft'), get('coverTop'), get('coverRight'), get('coverBottom')],
    };
  },

  dressup_canvas_free_gradient__deps: ['$Web'],
  dressup_canvas_free_gradient: function (handle) {
    Web.gradients[handle] = null;
  },

  dressup_canvas_clip__deps: ['$Web'],
  dressup_canvas_clip: function (hasClip, left, top, right, bottom) {
    var ctx = Web.ctx;
    if (Web.clipped) ctx.restore();
    Web.clipped = false;
    if (!hasClip) return;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(left, top, Math.max(0, right - left), Math.max(0, bottom - top));
    ctx.clip();
    Web.clipped = true;
  },

  dressup_canvas_clear__deps: ['$Web'],
  dressup_canvas_clear: function (r, g, b) {
    var ctx = Web.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = Web.color(r, g, b, 1);
    ctx.fillRect(0, 0, Web.width, Web.height);
  },

  dressup_canvas_fill__deps: ['$Web'],
  dressup_canvas_fill: function (handle, m, evenOdd, r, g, b, alpha, gradient) {
    var ctx = Web.ctx;
    var path = Web.paths[handle];
    if (!path) return;
    var k = m >> 3;
    var d = HEAPF64;
    var rule = evenOdd ? 'evenodd' : 'nonzero';
    ctx.setTransform(d[k], d[k + 1], d[k + 2], d[k + 3], d[k + 4], d[k + 5]);
    ctx.globalAlpha = 1;
    if (!gradient) {
      ctx.fillStyle = Web.color(r, g, b, alpha);
      ctx.fill(path, rule);
      return;
    }
    var paint = Web.gradients[gradient];
    if (!paint) return;
    // Exact for any gradient matrix: clip to the path, then paint in gradient space.
    var t = paint.toPath, c = paint.cover;
    ctx.save();
    ctx.clip(path, rule);
    ctx.transform(t[0], t[1], t[2], t[3], t[4], t[5]);
    ctx.fillStyle = paint.style;
    ctx.fillRect(c[0], c[1], c[2] - c[0], c[3] - c[1]);
    ctx.restore();
  },

  dressup_canvas_stroke__deps: ['$Web'],
  dressup_canvas_stroke: function (handle, m, width, join, cap, miter, r, g, b, alpha, gradient) {
    var ctx = Web.ctx;
    var path = Web.paths[handle];
    if (!path) return;
    var k = m >> 3;
    var d = HEAPF64;
    ctx.setTransform(d[k], d[k + 1], d[k + 2], d[k + 3], d[k + 4], d[k + 5]);
    ctx.globalAlpha = 1;
    ctx.lineWidth = width;
    ctx.lineJoin = ['miter', 'round', 'bevel'][join] || 'miter';
    ctx.lineCap = ['butt', 'round', 'square'][cap] || 'butt';
    ctx.miterLimit = miter;
    if (!gradient) {
      ctx.strokeStyle = Web.color(r, g, b, alpha);
    } else {
      var paint = Web.gradients[gradient];
      if (!paint) return;
      ctx.strokeStyle = paint.style;
    }
    ctx.stroke(path);
  },

  // Sound. Browsers start audio only inside a user gesture: the first touch wakes the context
  // (made now if it was not made ahead), plays a moment of silence in it (older Safari unlocks
  // only so) and starts the voices that waited; later touches resume it when the system
  // suspended or interrupted it.
  $makeAudio__deps: ['$Web'],
  $makeAudio: function () {
    if (Web.audio) return;
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    try { Web.audio = new Ctx(); } catch (e) { return; }
    Web.master = Web.audio.createGain();
    Web.master.gain.value = Web.volume;
    Web.master.connect(Web.audio.destination);
  },

  $wakeAudio__deps: ['$Web', '$makeAudio', '$startVoice', '$quietly'],
  $wakeAudio: function () {
    makeAudio();
    if (!Web.audio) return;
    if (!Web.awake) {
      Web.awake = true;
      var silence = Web.audio.createBufferSource();
      silence.buffer = Web.audio.createBuffer(1, 1, Web.audio.sampleRate);
      silence.connect(Web.audio.destination);
      silence.start(0);
      for (var v in Web.voices) startVoice(+v);
    }
    if (Web.audio.state !== 'running') quietly(Web.audio.resume());
  },

  // A refused resume (outside a gesture) is no error: the next touch tries again.
  $quietly: function (promise) {
    if (promise && promise.catch) promise.catch(function () {});
  },

  $soundBuffer__deps: ['$Web'],
  $soundBuffer: function (name) {
    if (!Web.decoded[name]) {
      var bytes = Web.sounds[name].bytes;
      Web.sounds[name].bytes = null;  // decoding takes the buffer over
      Web.decoded[name] = new Promise(function (resolve) {
        var done = Web.audio.decodeAudioData(bytes, resolve, function () { resolve(null); });
        if (done && done.catch) done.catch(function () { resolve(null); });
      });
    }
    return Web.decoded[name];
  },

  $startVoice__deps: ['$Web', '$soundBuffer'],
  $startVoice: function (voice) {
    var v = Web.voices[voice];
    if (!v || v.started || !Web.awake) return;
    v.started = true;
    var shape = Web.sounds[v.name];
    soundBuffer(v.name).then(function (buffer) {
      if (Web.voices[voice] !== v) return;  // stopped meanwhile
      if (!buffer) { delete Web.voices[voice]; _dressup_sound_ended(voice); return; }
      var node = Web.audio.createBufferSource();
      node.buffer = buffer;
      node.loop = v.loop;
      // A decoder that kept the encoder's delay (and padding) leaves the sound inside a longer
      // buffer: play and loop just the sound.
      var lead = buffer.duration > shape.seconds + 0.002 ? shape.leadIn : 0;
      if (lead > 0 && v.loop) {
        node.loopStart = lead;
        node.loopEnd = Math.min(buffer.duration, lead + shape.seconds);
      }
      node.connect(Web.master);
      node.onended = function () {
        if (Web.voices[voice] !== v) return;
        delete Web.voices[voice];
        _dressup_sound_ended(voice);
      };
      v.node = node;
      if (lead > 0 && !v.loop) node.start(0, lead, shape.seconds); else node.start(0, lead);
    });
  },

  dressup_audio_load__deps: ['$Web'],
  dressup_audio_load: function (namePtr, bytesPtr, length, leadIn, seconds) {
    Web.sounds[UTF8ToString(namePtr)] = {
      bytes: HEAPU8.slice(bytesPtr, bytesPtr + length).buffer, leadIn: leadIn, seconds: seconds,
    };
  },

  dressup_audio_play__deps: ['$Web', '$startVoice'],
  dressup_audio_play: function (voice, namePtr, loop) {
    var name = UTF8ToString(namePtr);
    if (!Web.sounds[name]) return;
    Web.voices[voice] = {name: name, loop: !!loop, node: null, started: false};
    startVoice(voice);
  },

  dressup_audio_stop__deps: ['$Web'],
  dressup_audio_stop: function (voice) {
    var v = Web.voices[voice];
    delete Web.voices[voice];
    if (v && v.node) {
      v.node.onended = null;
      try { v.node.stop(); } catch (e) {}
      v.node.disconnect();
    }
  },

  dressup_audio_volume__deps: ['$Web'],
  dressup_audio_volume: function (volume) {
    Web.volume = volume;
    if (Web.master) Web.master.gain.value = volume;
  },
});
