// The page around the game: no scrolling, zooming, selecting or context menu on a touch;
// the loading line, the notice line, sound on the first touch, the offline cache.
(function () {
  'use strict';
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');
  var stop = function (e) { e.preventDefault(); };
  // Non-passive, so a touch never becomes a scroll, a zoom or the browser's emulated mouse.
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (t) {
    document.addEventListener(t, stop, { passive: false });
  });
  ['gesturestart', 'gesturechange', 'contextmenu', 'selectstart', 'dragstart', 'dblclick'].forEach(function (t) {
    document.addEventListener(t, stop);
  });
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (!window.glintFirstFrameAt) status.textContent = text ? 'Loading…' : ''; },
    glintNotice: function (text) { notice.textContent = text; },
    glintFirstFrame: function () {
      window.glintFirstFrameAt = performance.now();
      status.textContent = '';
    },
    onAbort: function (what) { status.textContent = 'The game stopped: ' + what; },
  };
  if (/[?&]nostorage\b/.test(location.search)) window.Module.glintRefuseStorage = true;
  var scene = /[?&]scene=(\d+)/.exec(location.search);
  if (scene) window.Module.glintStartScene = Number(scene[1]);
  // ?trace: the game's trace events (scene loads, preference writes, ...) as they happen, and
  // where world points are on the page; the browser tests read them.
  if (/[?&]trace\b/.test(location.search)) {
    window.glintEvents = [];
    window.glintFrame = 0;
    window.glintPrefs = {};
    window.glintWork = [];
    window.Module.glintOnTrace = function (json, prefs, frame, workMs) {
      window.glintWork.push(workMs);
      var fresh = JSON.parse(json);
      window.glintPrefs = JSON.parse(prefs);
      for (var i = 0; i < fresh.length; i++) window.glintEvents.push(fresh[i]);
      window.glintFrame = frame;
    };
    window.glintWorldToPage = function (x, y) {
      var M = window.Module, out = M._malloc(8);
      var ok = M._glint_world_to_screen(x, y, out);
      var sx = M.HEAPF32[out >> 2], sy = M.HEAPF32[(out >> 2) + 1];
      M._free(out);
      if (!ok) return null;
      // The game's 720 x 1280 screen is letterboxed into the canvas's box.
      var r = M.canvas.getBoundingClientRect(), k = Math.min(r.width / 720, r.height / 1280);
      return { x: r.left + (r.width - 720 * k) / 2 + sx * k, y: r.top + (r.height - 1280 * k) / 2 + (1280 - sy) * k };
    };
  }

  // Sound may only start from a user gesture: resume the audio context on the first touch.
  var resume = function () {
    var sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { document.addEventListener(t, resume, true); });
  document.addEventListener('visibilitychange', function () {
    var sdl = window.Module.SDL2;
    if (!sdl || !sdl.audioContext) return;
    if (document.hidden) sdl.audioContext.suspend(); else resume();
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:' && !/[?&]nosw\b/.test(location.search)) {
    addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('glint: no offline cache: ' + e); });
    });
  }
})();
