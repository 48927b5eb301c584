// Runs inside the game's module before it starts: the preferences folder in the browser's
// persistent storage, loaded before main and written back after each change.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = Module.canvas || document.getElementById('canvas');
Module.glintStorageFolder = '';
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/glint';
  function refuse(why) {
    console.warn('glint: no persistent storage (' + why + '); progress is kept until the page closes');
    Module.glintStorageFolder = '';
  }
  var idb = null;
  try { idb = typeof indexedDB !== 'undefined' ? indexedDB : null; } catch (e) { idb = null; }
  if (!idb || Module.glintRefuseStorage) { refuse('IndexedDB unavailable'); return; }
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('glint-storage');
  var done = false;
  function ready(err) {
    if (done) return;
    done = true;
    if (err) refuse(String(err)); else Module.glintStorageFolder = folder;
    removeRunDependency('glint-storage');
  }
  // A browser that refuses IndexedDB may never answer: do not wait for ever.
  setTimeout(function () { ready('IndexedDB did not answer'); }, 4000);
  try { FS.syncfs(true, ready); } catch (e) { ready(e); }

  var syncing = false, again = false;
  Module.glintSyncStorage = function () {
    if (!Module.glintStorageFolder) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('glint: saving progress failed: ' + err);
      if (Module.glintSynced) Module.glintSynced(err);
      if (again) { again = false; Module.glintSyncStorage(); }
    });
  };
  addEventListener('pagehide', Module.glintSyncStorage);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) Module.glintSyncStorage();
  });
});

// The full font, for a string with a character the text font in the data file lacks: fetched
// from the site when such a string is first drawn (the game asks once and draws it in the text
// font until the file is there).
Module.glintFetchFallbackFont = function () {
  fetch('fonts/fallback.ttf').then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.arrayBuffer();
  }).then(function (bytes) {
    FS.mkdirTree('/fonts');
    FS.writeFile('/fonts/fallback.ttf', new Uint8Array(bytes));
  }).catch(function (e) { console.warn('glint: no fallback font (' + e + ')'); });
};
