// Runs inside the game's script, before it starts. The game's file system lives in memory, so the
// settings folder's files are kept in IndexedDB: restored here before main() reads them, and
// copied back by hostPersist(folder) after every save (the engine calls it; see
// engine/platform/host_web.cpp). Only the folder's own files are kept: its subfolders hold the
// art and sound caches, which ship with the page.

var duskglyphStorage = {
  db: 'duskglyph',
  store: 'files',
  busy: false,      // a copy is being written
  pending: null,    // the folder of a save that came while busy: written next, once
  open: function(done) {
    var request;
    try {
      request = indexedDB.open(duskglyphStorage.db, 1);
    } catch (e) {
      console.warn('duskglyph: no IndexedDB, progress is kept only while the page is open: ' + e);
      return done(null);
    }
    request.onupgradeneeded = function() { request.result.createObjectStore(duskglyphStorage.store); };
    request.onsuccess = function() { done(request.result); };
    request.onerror = function() {
      console.warn('duskglyph: IndexedDB cannot be opened, progress is kept only while the page is open');
      done(null);
    };
  },
  restore: function() {
    addRunDependency('duskglyph-storage');
    duskglyphStorage.open(function(db) {
      if (!db) return removeRunDependency('duskglyph-storage');
      var restored = 0;
      var tx = db.transaction(duskglyphStorage.store, 'readonly');
      var cursor = tx.objectStore(duskglyphStorage.store).openCursor();
      cursor.onsuccess = function() {
        var c = cursor.result;
        if (!c) return;
        var path = String(c.key);
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
        FS.writeFile(path, new Uint8Array(c.value));
        ++restored;
        c.continue();
      };
      var finish = function() {
        console.log('duskglyph: restored ' + restored + ' saved file(s)');
        removeRunDependency('duskglyph-storage');
      };
      tx.oncomplete = finish;
      tx.onerror = function() { console.warn('duskglyph: saved files cannot be read'); finish(); };
    });
  },
  persist: function(folder) {
    if (duskglyphStorage.busy) { duskglyphStorage.pending = folder; return; }
    var files = {};
    FS.readdir(folder).forEach(function(name) {
      var path = folder + '/' + name;
      if (name !== '.' && name !== '..' && FS.isFile(FS.stat(path).mode)) files[path] = FS.readFile(path);
    });
    duskglyphStorage.busy = true;
    var next = function() {
      duskglyphStorage.busy = false;
      var again = duskglyphStorage.pending;
      duskglyphStorage.pending = null;
      if (again !== null) duskglyphStorage.persist(again);
    };
    duskglyphStorage.open(function(db) {
      if (!db) return next();
      // One transaction: IndexedDB holds the whole old set or the whole new one, never a mix.
      var tx = db.transaction(duskglyphStorage.store, 'readwrite');
      var store = tx.objectStore(duskglyphStorage.store);
      store.clear();
      for (var path in files) store.put(files[path], path);
      tx.oncomplete = function() { Module['savedAt'] = performance.now(); next(); };
      tx.onerror = function() { console.warn('duskglyph: progress could not be written to IndexedDB'); next(); };
    });
  }
};

function hostPersist(folder) { duskglyphStorage.persist(folder); }

Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(duskglyphStorage.restore);
