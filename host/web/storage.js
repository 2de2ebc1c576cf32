// The data folder lives in the browser's storage (IndexedDB): read in before the firmware
// starts, written back shortly after each change the firmware or the page makes, and once
// more when the transmitter is switched off. A page that goes away cannot wait for
// IndexedDB, so what is not stored yet then goes into a journal in localStorage (which
// writes at once) and is replayed at the next start.
var KestrixStorage = {
  home: '/kestrix',
  JOURNAL: 'kestrix-unstored-files',
  dirty: {},       // path -> change count, for changes not yet in IndexedDB
  changes: 0,
  busy: false,
  waiting: [],
  timer: 0,
  failed: null,    // the last failure, shown by the page

  markChanged: function (path) {
    KestrixStorage.dirty[path] = ++KestrixStorage.changes;
    if (!KestrixStorage.timer)
      KestrixStorage.timer = setTimeout(function () {
        KestrixStorage.timer = 0;
        KestrixStorage.store();
      }, 200);
  },

  isClean: function () { return Object.keys(KestrixStorage.dirty).length === 0; },

  // Writes what changed to IndexedDB; done() runs once it is there.
  store: function (done) {
    if (done)
      KestrixStorage.waiting.push(done);
    if (KestrixStorage.busy)
      return;
    if (KestrixStorage.isClean()) {
      KestrixStorage.finish(null);
      return;
    }
    var taken = Object.assign({}, KestrixStorage.dirty);
    KestrixStorage.busy = true;
    FS.syncfs(false, function (err) {
      KestrixStorage.busy = false;
      KestrixStorage.failed = err || null;
      if (!err)
        for (var p in taken)
          if (KestrixStorage.dirty[p] === taken[p])
            delete KestrixStorage.dirty[p];
      if (KestrixStorage.isClean())
        KestrixStorage.dropJournal();
      if (!err && !KestrixStorage.isClean())
        KestrixStorage.store();
      else
        KestrixStorage.finish(err);
    });
  },

  finish: function (err) {
    var w = KestrixStorage.waiting;
    KestrixStorage.waiting = [];
    w.forEach(function (f) { f(err); });
  },

  // For a page about to go: the unstored files (null: removed) into the journal, at once.
  storeNow: function () {
    if (KestrixStorage.isClean())
      return;
    var files = {};
    for (var p in KestrixStorage.dirty) {
      var node = FS.analyzePath(p);
      if (!node.exists)
        files[p] = null;
      else if (!FS.isDir(node.object.mode))
        files[p] = KestrixStorage.toBase64(FS.readFile(p));
    }
    try {
      localStorage.setItem(KestrixStorage.JOURNAL, JSON.stringify(files));
    } catch (e) {
      KestrixStorage.failed = e;  // over the quota: IndexedDB may still finish in time
    }
    KestrixStorage.store();
  },

  // The journal of a page that went before its files were stored.
  replayJournal: function () {
    var text = null;
    try {
      text = localStorage.getItem(KestrixStorage.JOURNAL);
    } catch (e) {
    }
    var files = null;
    try {
      files = JSON.parse(text);
    } catch (e) {
    }
    if (!files || typeof files !== 'object')
      return;
    for (var p in files) {
      if (!KestrixStorage.inHome(p) || p.indexOf('/../') >= 0)
        continue;
      if (files[p] === null) {
        if (FS.analyzePath(p).exists)
          FS.unlink(p);
      } else {
        FS.mkdirTree(p.slice(0, p.lastIndexOf('/')));
        FS.writeFile(p, KestrixStorage.fromBase64(files[p]));
      }
      KestrixStorage.markChanged(p);
    }
  },

  dropJournal: function () {
    try {
      localStorage.removeItem(KestrixStorage.JOURNAL);
    } catch (e) {
    }
  },

  toBase64: function (bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  },
  fromBase64: function (text) {
    var s = atob(text), bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++)
      bytes[i] = s.charCodeAt(i);
    return bytes;
  },

  inHome: function (path) {
    return typeof path === 'string' && path.indexOf(KestrixStorage.home + '/') === 0;
  },

  // Every change below the home folder passes one of these.
  watch: function () {
    var wrap = function (name, pathsOf) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(FS, arguments);
        pathsOf.apply(null, arguments).forEach(function (p) {
          p = p ? PATH_FS.resolve(p) : '';  // the firmware names files from its folder
          if (KestrixStorage.inHome(p))
            KestrixStorage.markChanged(p);
        });
        return result;
      };
    };
    var path = function (p) { return [typeof p === 'string' ? p : '']; };
    wrap('write', function (stream) { return [stream.path]; });
    wrap('truncate', path);
    wrap('ftruncate', function (fd) { var s = FS.getStream(fd); return [s ? s.path : '']; });
    wrap('rename', function (from, to) { return [from, to]; });
    wrap('unlink', path);
    wrap('mkdir', path);
    wrap('rmdir', path);
  },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(KestrixStorage.home);
  FS.mount(IDBFS, {}, KestrixStorage.home);
  addRunDependency('kestrix-storage');
  FS.syncfs(true, function (err) {
    KestrixStorage.failed = err || null;
    KestrixStorage.watch();
    KestrixStorage.replayJournal();
    removeRunDependency('kestrix-storage');
  });
});

// main also "ends" each time the firmware first goes to sleep (asyncify unwinds it): not
// an end while a sleep is pending.
Module['quit'] = function (status, toThrow) {
  if (Asyncify.currData)
    throw toThrow;
  KestrixStorage.store(function () {
    if (Module['onPowerOff'])
      Module['onPowerOff'](status);
  });
  throw toThrow;
};
Module['storeData'] = KestrixStorage.store;
Module['storeDataNow'] = KestrixStorage.storeNow;
Module['storageFailure'] = function () { return KestrixStorage.failed; };
