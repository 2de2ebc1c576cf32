// The data folder lives in the browser's storage (IndexedDB): read in before the firmware
// starts, written back shortly after each change the firmware or the page makes, and once
// more when the transmitter is switched off.
var KestrixStorage = {
  home: '/kestrix',
  changed: false,
  busy: false,
  waiting: [],
  timer: 0,
  failed: null,  // the last failure, shown by the page

  markChanged: function () {
    KestrixStorage.changed = true;
    if (!KestrixStorage.timer)
      KestrixStorage.timer = setTimeout(function () {
        KestrixStorage.timer = 0;
        KestrixStorage.store();
      }, 200);
  },

  // Writes what changed to the storage; done() runs once it is there.
  store: function (done) {
    if (done)
      KestrixStorage.waiting.push(done);
    if (KestrixStorage.busy)
      return;
    if (!KestrixStorage.changed) {
      KestrixStorage.finish(null);
      return;
    }
    KestrixStorage.changed = false;
    KestrixStorage.busy = true;
    FS.syncfs(false, function (err) {
      KestrixStorage.busy = false;
      KestrixStorage.failed = err || null;
      if (KestrixStorage.changed)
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

  inHome: function (path) {
    return typeof path === 'string' && path.indexOf(KestrixStorage.home + '/') === 0;
  },

  // Every change below the home folder passes one of these.
  watch: function () {
    var wrap = function (name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(FS, arguments);
        if (KestrixStorage.inHome(pathOf.apply(null, arguments)))
          KestrixStorage.markChanged();
        return result;
      };
    };
    wrap('write', function (stream) { return stream.path; });
    wrap('truncate', function (path) { return typeof path === 'string' ? path : ''; });
    wrap('ftruncate', function (fd) { var s = FS.getStream(fd); return s ? s.path : ''; });
    wrap('rename', function (from, to) { return KestrixStorage.inHome(from) ? from : to; });
    wrap('unlink', function (path) { return path; });
    wrap('mkdir', function (path) { return path; });
    wrap('rmdir', function (path) { return path; });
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
    removeRunDependency('kestrix-storage');
  });
});

// The power switch ends the firmware: keep what it saved, then tell the page.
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
Module['storageFailure'] = function () { return KestrixStorage.failed; };
