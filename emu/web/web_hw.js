// The beeper through Web Audio: a script processor asks the firmware's tone state for
// samples. Browsers let a page sound only after a key press or a click, so the audio
// context is made on the first one; notes before it are not heard.
// Also a file sync that returns at once: the data folder is in memory, and the page writes
// it to the browser's storage itself. Emscripten's own sync would wait for IndexedDB in
// the middle of a save, which breaks a save the page asks for while the firmware sleeps.
mergeInto(LibraryManager.library, {
  fd_sync: function (fd) {
    return 0;
  },

  $WebBeeper: {
    ctx: null,
    node: null,
    stop: function () {
      if (WebBeeper.node) {
        WebBeeper.node.onaudioprocess = null;
        WebBeeper.node.disconnect();
        WebBeeper.node = null;
      }
    },
  },

  web_sound_init__deps: ['$WebBeeper'],
  web_sound_init: function () {
    var AC = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
    if (!AC)
      return 0;
    var wake = function () {
      if (!WebBeeper.ctx)
        WebBeeper.ctx = new AC({ sampleRate: 44100 });
      if (WebBeeper.ctx.state === 'suspended')
        WebBeeper.ctx.resume();
    };
    document.addEventListener('keydown', wake, true);
    document.addEventListener('pointerdown', wake, true);
    return 1;
  },

  web_sound_start__deps: ['$WebBeeper'],
  web_sound_start: function () {
    WebBeeper.stop();
    var ctx = WebBeeper.ctx;
    if (!ctx)
      return 1;  // silent until the page may sound; the firmware keeps its sound on
    var node = ctx.createScriptProcessor(1024, 0, 2);
    node.onaudioprocess = function (e) {
      var out = e.outputBuffer;
      var n = out.length;
      var done = Module['_WEB_SoundFill'](n);
      var at = Module['_WEB_SoundBuffer']() >> 2;
      var left = out.getChannelData(0), right = out.getChannelData(1);
      for (var i = 0; i < n; i++) {
        left[i] = HEAPF32[at + 2 * i];
        right[i] = HEAPF32[at + 2 * i + 1];
      }
      if (done)
        setTimeout(function () { if (WebBeeper.node === node) WebBeeper.stop(); }, 0);
    };
    node.connect(ctx.destination);
    WebBeeper.node = node;
    return 1;
  },

  web_sound_stop__deps: ['$WebBeeper'],
  web_sound_stop: function () {
    WebBeeper.stop();
  },
});
