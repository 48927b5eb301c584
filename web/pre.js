// Runs inside the game's module before it starts: the preferences folder in the browser's
// persistent storage, loaded before main and written back after each change. The names the
// game and the page share are GlintNames (web/browser-names.json, put before this script).
var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = Module.canvas || document.getElementById(GlintNames.elements.canvas);
Module[GlintNames.page.storageFolder] = '';
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = GlintNames.storage.folder;
  function refuse(why) {
    console.warn('glint: no persistent storage (' + why + '); progress is kept until the page closes');
    Module[GlintNames.page.storageFolder] = '';
  }
  var idb = null;
  try { idb = typeof indexedDB !== 'undefined' ? indexedDB : null; } catch (e) { idb = null; }
  if (!idb || Module[GlintNames.page.refuseStorage]) { refuse('IndexedDB unavailable'); return; }
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('glint-storage');
  var done = false;
  function ready(err) {
    if (done) return;
    done = true;
    if (err) refuse(String(err)); else Module[GlintNames.page.storageFolder] = folder;
    removeRunDependency('glint-storage');
  }
  // A browser that refuses IndexedDB may never answer: do not wait for ever.
  setTimeout(function () { ready('IndexedDB did not answer'); }, 4000);
  setAsideDamaged(idb, folder, function (moved) {
    if (moved > 0) {
      tell('Some saved progress in this browser was damaged: it was set aside (' + moved +
           (moved === 1 ? ' entry' : ' entries') + ') and saving goes on.');
    }
    try { FS.syncfs(true, ready); } catch (e) { ready(e); }
  });

  // A write the browser refuses (its storage full, a quota) stays in the page's memory, where
  // the game keeps running on it; it is tried again with every later write, every few seconds
  // and when the page is hidden or left, and the player is told once.
  var syncing = false, again = false, failing = false, told = false, retry = null;
  var started = 0, waiters = [];
  var sync = Module[GlintNames.events.syncStorage] = function () {
    if (!Module[GlintNames.page.storageFolder]) return;
    if (syncing) { again = true; return; }
    syncing = true;
    var index = ++started;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (!err) {
        waiters = waiters.filter(function (w) {
          if (w.after >= index) return true;
          w.resolve();
          return false;
        });
      }
      if (err) {
        console.warn('glint: saving progress failed: ' + err);
        failing = true;
        if (!told) {
          told = true;
          tell('Progress could not be saved in this browser just now (its storage may be full); ' +
               'it is kept while this page is open and saved as soon as the browser allows.');
        }
        if (!retry) retry = setTimeout(function () { retry = null; sync(); }, 3000);
      } else if (failing) {
        failing = false;
        tell('Progress is saved again.');
      }
      Module.glintSaveFailing = failing;
      if (again) { again = false; sync(); }
    });
  };
  // Resolves once everything written so far is in the browser's store: a write started after
  // this call has succeeded (it waits through refused writes and their retries).
  Module.glintSaved = function () {
    if (!Module[GlintNames.page.storageFolder]) return Promise.resolve();
    return new Promise(function (resolve) {
      waiters.push({ after: started, resolve: resolve });
      if (syncing) again = true; else sync();
    });
  };
  addEventListener('pagehide', sync);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) sync();
  });
});

// The full font, for a string with a character the text font in the data file lacks: fetched
// from the site when such a string is first drawn (the game asks once and draws it in the text
// font until the file is there).
Module[GlintNames.events.fetchFallbackFont] = function () {
  fetch('fonts/fallback.ttf').then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.arrayBuffer();
  }).then(function (bytes) {
    FS.mkdirTree('/fonts');
    FS.writeFile('/fonts/fallback.ttf', new Uint8Array(bytes));
  }).catch(function (e) { console.warn('glint: no fallback font (' + e + ')'); });
};

function tell(text) {
  console.warn('glint: ' + text);
  if (Module[GlintNames.events.notice]) Module[GlintNames.events.notice](text);
}

// The entries IDBFS keeps for a folder, one per file or folder: {timestamp: Date, mode: number,
// contents: Uint8Array for a file}. An entry of any other shape (a damaged profile, another
// program's data under our name) made every load fail, so the game never saved again. Such
// entries are copied to the database GlintNames.storage.damaged names and removed; `done(count)` follows.
function setAsideDamaged(idb, folder, done) {
  var STORE = 'FILE_DATA';
  var finished = false;
  function finish(n) { if (!finished) { finished = true; done(n); } }
  setTimeout(function () { finish(0); }, 3000);  // never hold the start on this
  function wellShaped(key, v) {
    if (typeof key !== 'string' || key.indexOf(folder) !== 0) return false;
    if (!v || typeof v !== 'object' || !(v.timestamp instanceof Date) || isNaN(v.timestamp.getTime())) return false;
    if (typeof v.mode !== 'number') return false;
    if (FS.isDir(v.mode)) return true;
    return FS.isFile(v.mode) && v.contents instanceof Uint8Array;
  }
  var req;
  try { req = idb.open(folder); } catch (e) { finish(0); return; }
  req.onerror = function (e) { e.preventDefault(); finish(0); };
  req.onsuccess = function () {
    var db = req.result;
    if (!db.objectStoreNames.contains(STORE)) { db.close(); finish(0); return; }
    var bad = [];
    var tx = db.transaction([STORE], 'readonly');
    tx.objectStore(STORE).openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) return;
      if (!wellShaped(cursor.key, cursor.value)) bad.push({ key: cursor.key, value: cursor.value });
      cursor.continue();
    };
    tx.onerror = function (e) { e.preventDefault(); db.close(); finish(0); };
    tx.oncomplete = function () {
      if (!bad.length) { db.close(); finish(0); return; }
      console.warn('glint: damaged stored entries: ' + bad.map(function (b) { return String(b.key); }).join(', '));
      keepCopies(idb, bad, function () {
        var del = db.transaction([STORE], 'readwrite');
        bad.forEach(function (b) { del.objectStore(STORE).delete(b.key); });
        del.oncomplete = function () { db.close(); finish(bad.length); };
        del.onerror = function (e) { e.preventDefault(); db.close(); finish(0); };
      });
    };
  };
}

// The damaged entries, kept byte for byte (as the browser stored them) under their name and the
// time they were set aside; a copy that cannot be kept is only logged.
function keepCopies(idb, entries, done) {
  var stamp = new Date().toISOString();
  var req;
  try { req = idb.open(GlintNames.storage.damaged, 1); } catch (e) { done(); return; }
  req.onupgradeneeded = function () { req.result.createObjectStore('entries'); };
  req.onerror = function (e) { e.preventDefault(); console.warn('glint: the damaged entries could not be kept'); done(); };
  req.onsuccess = function () {
    var db = req.result;
    var tx = db.transaction(['entries'], 'readwrite');
    entries.forEach(function (b) {
      try { tx.objectStore('entries').put(b.value, String(b.key) + '.damaged-' + stamp); } catch (e) {
        console.warn('glint: a damaged entry could not be kept: ' + e);
      }
    });
    tx.oncomplete = function () { db.close(); done(); };
    tx.onerror = function (e) { e.preventDefault(); db.close(); console.warn('glint: the damaged entries could not be kept'); done(); };
  };
}
