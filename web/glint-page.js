// The page around the game: no scrolling, zooming, selecting or context menu on a touch;
// the loading line, the notice line, sound on the first touch, the offline cache. The names
// the game and the page share are GlintNames (glint-names.js, loaded before this script).
(function () {
  'use strict';
  var N = window.GlintNames;
  var status = document.getElementById(N.elements.status);
  var notice = document.getElementById(N.elements.notice);
  var stop = function (e) { e.preventDefault(); };
  // Non-passive, so a touch never becomes a scroll, a zoom or the browser's emulated mouse.
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (t) {
    document.addEventListener(t, stop, { passive: false });
  });
  ['gesturestart', 'gesturechange', 'contextmenu', 'selectstart', 'dragstart', 'dblclick'].forEach(function (t) {
    document.addEventListener(t, stop);
  });
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  var M = window.Module = {
    canvas: document.getElementById(N.elements.canvas),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (!window.glintFirstFrameAt) status.textContent = text ? 'Loading…' : ''; },
    onAbort: function (what) { status.textContent = 'The game stopped: ' + what; },
  };
  M[N.events.notice] = function (text) { notice.textContent = text; };
  M[N.events.firstFrame] = function () {
    window.glintFirstFrameAt = performance.now();
    status.textContent = '';
  };
  // The launch's and the win's buzz (the game leaves it out when effects are off).
  M[N.events.vibrate] = function (ms) {
    try { if (navigator.vibrate) navigator.vibrate(ms); } catch (e) { /* not allowed here */ }
  };
  if (/[?&]nostorage\b/.test(location.search)) M[N.page.refuseStorage] = true;
  var scene = /[?&]scene=(\d+)/.exec(location.search);
  if (scene) M[N.page.startScene] = Number(scene[1]);
  // ?trace: the game's trace events (scene loads, preference writes, ...) as they happen, and
  // where world points are on the page; the browser tests read them.
  if (/[?&]trace\b/.test(location.search)) {
    window.glintEvents = [];
    window.glintFrame = 0;
    window.glintPrefs = {};
    window.glintWork = [];
    M[N.events.trace] = function (json, prefs, frame, workMs) {
      window.glintWork.push(workMs);
      var fresh = JSON.parse(json);
      window.glintPrefs = JSON.parse(prefs);
      for (var i = 0; i < fresh.length; i++) window.glintEvents.push(fresh[i]);
      window.glintFrame = frame;
    };
    window.glintWorldToPage = function (x, y) {
      var out = M._malloc(16);
      var ok = M['_' + N.exports.worldToScreen](x, y, out);
      var fx = M.HEAPF32[out >> 2], fy = M.HEAPF32[(out >> 2) + 1];
      M._free(out);
      if (!ok) return null;
      // The game's 9:16 screen is letterboxed into the canvas's box.
      var r = M.canvas.getBoundingClientRect(), k = Math.min(r.width / 9, r.height / 16);
      return { x: r.left + (r.width - 9 * k) / 2 + fx * 9 * k, y: r.top + (r.height - 16 * k) / 2 + (1 - fy) * 16 * k };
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

  // Progress lives in the site's storage, which a browser may clear when space runs short or
  // (Safari) after a week without a visit. Ask to keep it at the first touch (some browsers
  // only answer a request made from a gesture); where the answer is no, or the browser drops it
  // anyway unless the game is on the home screen, say so once.
  var asked = false;
  ['pointerdown', 'touchend', 'keydown'].forEach(function (t) {
    document.addEventListener(t, function () { if (!asked) { asked = true; keepStorage(); } }, true);
  });
  function keepStorage() {
    var installed = (window.matchMedia && (matchMedia('(display-mode: standalone)').matches ||
      matchMedia('(display-mode: fullscreen)').matches)) || navigator.standalone === true;
    var apple = /iP(hone|ad|od)/.test(navigator.userAgent) ||
      (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1);
    var ask = navigator.storage && navigator.storage.persist ?
      navigator.storage.persist().catch(function () { return false; }) : Promise.resolve(false);
    ask.then(function (kept) {
      window.glintStorageKept = kept;
      if (installed || (kept && !apple)) return;
      if (notice.textContent) return;  // a notice about storage itself says more
      var key = N.storage.homeScreenSuggested;
      try { if (localStorage.getItem(key)) return; localStorage.setItem(key, '1'); } catch (e) { return; }
      notice.textContent = 'To keep your progress, add Glint to your home screen.';
      window.glintSuggestedHomeScreen = true;
      setTimeout(function () { if (/home screen/.test(notice.textContent)) notice.textContent = ''; }, 8000);
    });
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:' && !/[?&]nosw\b/.test(location.search)) {
    addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('glint: no offline cache: ' + e); });
    });
  }
})();
