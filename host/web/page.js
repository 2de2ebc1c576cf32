// The page around the emulated transmitter: the LCD canvas and the value fields, keys and
// gimbals into the firmware, the game controller, and the model files.
'use strict';

var Kestrix = (function () {
  var $ = function (id) { return document.getElementById(id); };
  var lcd = $('lcd'), ctx2d = lcd.getContext('2d');
  var image = ctx2d.createImageData(128, 64);
  var running = false;
  var fieldCells = [];
  var storageShown = null;
  var consoleLines = [];

  // Module is what the emscripten runtime reads before it starts.
  window.Module = {
    print: function (line) { showConsole(line); },
    printErr: function (line) { showConsole(line); console.error(line); },
    onRuntimeInitialized: function () {
      running = true;
      buildFields();
      buildPanel();
      requestAnimationFrame(frame);
    },
    onPowerOff: function () { running = false; $('off').hidden = false; },
  };

  function showConsole(line) {
    consoleLines.push(line);
    if (consoleLines.length > 200)
      consoleLines.shift();
    var box = $('console');
    box.textContent = consoleLines.join('\n');
    box.scrollTop = box.scrollHeight;
  }

  // The window's layout: inputs in two columns of six, channels in three of four.
  function buildFields() {
    var inputs = $('inputs'), channels = $('channels');
    var cell = function (row, i) {
      var th = document.createElement('th'), td = document.createElement('td');
      th.textContent = Module.UTF8ToString(Module._WEB_FieldLabel(i));
      td.id = 'field' + i;
      row.appendChild(th);
      row.appendChild(td);
      fieldCells[i] = td;
    };
    for (var r = 0; r < 6; r++) {
      var row = inputs.insertRow();
      cell(row, r);
      cell(row, r + 6);
    }
    for (r = 0; r < 4; r++) {
      row = channels.insertRow();
      for (var c = 0; c < 3; c++)
        cell(row, 12 + r + 4 * c);
    }
  }

  function percent(v) { return (v / 100).toFixed(2) + '%'; }

  function frame() {
    if (!running)
      return;
    if (Module._WEB_TakeDirty())
      drawLcd();
    for (var i = 0; i < fieldCells.length; i++) {
      var text = percent(Module._WEB_Field(i));
      if (fieldCells[i].textContent !== text)
        fieldCells[i].textContent = text;
    }
    var name = Module.UTF8ToString(Module._WEB_ModelName());
    var title = name ? 'Kestrix - ' + name : 'Kestrix';
    if (document.title !== title)
      document.title = title;
    if (!$('slot').options.length)
      fillSlots();  // once the firmware has filled the data folder
    var failure = Module.storageFailure();
    if (failure && storageShown !== failure) {
      storageShown = failure;
      status('The browser\'s storage failed (' + failure + '): changes may not be kept.');
    }
    pollGamepad();
    showSticks();
    showSwitches();
    requestAnimationFrame(frame);
  }

  // The firmware's picture has 2 x 2 image pixels per LCD pixel; the canvas has one.
  function drawLcd() {
    var at = Module._WEB_Pixels(), px = Module.HEAPU8, d = image.data;
    for (var y = 0; y < 64; y++)
      for (var x = 0; x < 128; x++) {
        var from = at + (y * 2 * 256 + x * 2) * 3, to = (y * 128 + x) * 4;
        d[to] = px[from];
        d[to + 1] = px[from + 1];
        d[to + 2] = px[from + 2];
        d[to + 3] = 255;
      }
    ctx2d.putImageData(image, 0, 0);
  }

  // Keys as the window gets them: the typed character, the key code (X key codes for the
  // named keys, the unshifted character otherwise) and Shift.
  var namedKeys = {
    ArrowLeft: [0, 0xff51], ArrowUp: [0, 0xff52], ArrowRight: [0, 0xff53], ArrowDown: [0, 0xff54],
    Enter: [13, 0xff0d], Escape: [27, 0xff1b],
  };
  var held = {};

  function keyCodes(e) {
    if (namedKeys[e.key])
      return namedKeys[e.key];
    if (e.key.length !== 1)
      return null;
    return [e.key.charCodeAt(0), e.key.toLowerCase().charCodeAt(0)];
  }

  function forPage(e) {
    var t = e.target && e.target.tagName;
    return t === 'INPUT' || t === 'SELECT' || t === 'TEXTAREA' || e.ctrlKey || e.altKey || e.metaKey;
  }

  function onKey(e, down) {
    if (!running || forPage(e))
      return;
    var k = keyCodes(e);
    if (!k)
      return;
    e.preventDefault();
    if (down)
      held[e.key] = [k[0], k[1], e.shiftKey ? 1 : 0];
    else
      delete held[e.key];
    Module._WEB_Key(down ? 1 : 0, k[0], k[1], e.shiftKey ? 1 : 0);
  }
  document.addEventListener('keydown', function (e) { onKey(e, true); });
  document.addEventListener('keyup', function (e) { onKey(e, false); });
  // A key let go while the page had no focus would stay pressed.
  window.addEventListener('blur', function () {
    for (var key in held)
      Module._WEB_Key(0, held[key][0], held[key][1], held[key][2]);
    held = {};
  });
  document.addEventListener('click', function (e) {
    if (e.target.tagName === 'BUTTON')
      e.target.blur();  // Return then goes to the transmitter, not the button
  });

  // Gimbals: inputs 1..4 are RIGHT_H, LEFT_V, RIGHT_V, LEFT_H.
  var sticks = [
    { pad: $('stick-left'), h: 4, v: 2 },
    { pad: $('stick-right'), h: 1, v: 3 },
  ];
  function throttleInput() { return Module._WEB_ThrottleInput(); }

  sticks.forEach(function (s) {
    var move = function (e) {
      var r = s.pad.getBoundingClientRect();
      var clamp = function (v) { return Math.max(-10000, Math.min(10000, Math.round(v))); };
      Module._WEB_SetStick(s.h, clamp(((e.clientX - r.left) / r.width * 2 - 1) * 10000));
      Module._WEB_SetStick(s.v, clamp((1 - (e.clientY - r.top) / r.height * 2) * 10000));
    };
    s.pad.addEventListener('pointerdown', function (e) {
      if (!running)
        return;
      s.pad.setPointerCapture(e.pointerId);
      s.dragging = true;
      move(e);
    });
    s.pad.addEventListener('pointermove', function (e) { if (s.dragging) move(e); });
    var release = function () {
      if (!s.dragging)
        return;
      s.dragging = false;
      Module._WEB_SetStick(s.h, 0);
      if (s.v !== throttleInput())
        Module._WEB_SetStick(s.v, 0);
    };
    s.pad.addEventListener('pointerup', release);
    s.pad.addEventListener('pointercancel', release);
  });

  // The transmitter's buttons and switches on the page, for a pointer or a finger.
  var BUTTON_ROWS = [
    [[2, 'TRIMLV+'], [4, 'TRIMRV+'], [12, 'Up'], [6, 'TRIMLH+'], [8, 'TRIMRH+']],
    [[1, 'TRIMLV-'], [3, 'TRIMRV-'], [9, 'Left'], [13, 'Enter'], [10, 'Right']],
    [[5, 'TRIMLH-'], [7, 'TRIMRH-'], [11, 'Down'], [14, 'Exit']],
  ];
  var panelButtons = 0, switchCells = [];

  function buildPanel() {
    BUTTON_ROWS.forEach(function (row) {
      var line = document.createElement('div');
      row.forEach(function (b) {
        var el = document.createElement('button');
        el.type = 'button';
        el.textContent = b[1];
        el.id = 'button-' + b[1];
        var bit = 1 << (b[0] - 1);
        var set = function (down) {
          panelButtons = down ? panelButtons | bit : panelButtons & ~bit;
          Module._WEB_SetPanelButtons(panelButtons);
        };
        el.addEventListener('pointerdown', function (e) { el.setPointerCapture(e.pointerId); set(true); });
        el.addEventListener('pointerup', function () { set(false); });
        el.addEventListener('pointercancel', function () { set(false); });
        line.appendChild(el);
      });
      $('buttons').appendChild(line);
    });
    for (var sw = 0; sw < 4; sw++) {
      var el = document.createElement('button');
      el.type = 'button';
      el.id = 'switch-' + sw;
      el.addEventListener('click', (function (sw) { return function () { Module._WEB_StepSwitch(sw); }; })(sw));
      $('switches').appendChild(el);
      switchCells[sw] = el;
    }
  }

  function showSwitches() {
    switchCells.forEach(function (el, sw) {
      var text = Module.UTF8ToString(Module._WEB_SwitchName(sw)) + ' ' + Module._WEB_SwitchPosition(sw);
      if (el.textContent !== text)
        el.textContent = text;
    });
  }

  function showSticks() {
    sticks.forEach(function (s) {
      var dot = s.pad.firstElementChild;
      dot.style.left = (Module._WEB_Field(s.h - 1) / 20000 + 0.5) * 100 + '%';
      dot.style.top = (0.5 - Module._WEB_Field(s.v - 1) / 20000) * 100 + '%';
    });
  }

  // A game controller: axes 0/1 the left stick, 2/3 the right one (up is negative); in the
  // browser's standard layout, the bottom and right face buttons are Enter and Exit, the
  // cross the arrows. Transmitter buttons 9..14: Left, Right, Down, Up, Enter, Exit.
  var PAD_BUTTONS = [[0, 13], [1, 14], [12, 12], [13, 11], [14, 9], [15, 10]];
  var padSeen = '', padLast = [], padButtons = 0;
  function pollGamepad() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var pad = null;
    for (var i = 0; pads && i < pads.length; i++)
      if (pads[i] && pads[i].connected && pads[i].axes.length >= 4) {
        pad = pads[i];
        break;
      }
    var id = pad ? pad.id : '';
    if (id !== padSeen) {
      padSeen = id;
      padLast = [];
      padButtons = 0;
      Module._WEB_SetPadButtons(0);
      $('gamepad').textContent = pad ? 'Game controller: ' + id : 'No game controller.';
    }
    if (!pad || !Module._WEB_SticksReady())
      return;
    var map = [[4, 1], [2, -1], [1, 1], [3, -1]];  // axis -> input, sign
    map.forEach(function (m, axis) {
      var v = Math.round(pad.axes[axis] * 10000 * m[1]);
      if (padLast[axis] !== v) {
        padLast[axis] = v;
        Module._WEB_SetStick(m[0], v);
      }
    });
    var held = 0;
    PAD_BUTTONS.forEach(function (b) {
      if (pad.buttons[b[0]] && pad.buttons[b[0]].pressed)
        held |= 1 << (b[1] - 1);
    });
    if (held !== padButtons) {
      padButtons = held;
      Module._WEB_SetPadButtons(held);
    }
  }

  // The screen's scale, kept for the next visit.
  var scale = $('scale');
  for (var s = 1; s <= 8; s++)
    scale.add(new Option(s + 'x', s));
  scale.value = localStorage.getItem('kestrix-scale') || '4';
  var applyScale = function () {
    lcd.style.width = 128 * scale.value + 'px';
    lcd.style.height = 64 * scale.value + 'px';
    localStorage.setItem('kestrix-scale', scale.value);
  };
  scale.addEventListener('change', applyScale);
  applyScale();

  // Files: the current model, the whole data folder as a zip (its paths start at
  // filesystem/devo10, so it unpacks into a start directory), and a model file loaded
  // into a slot of the list (never into a path taken from the file's own name).
  var DATA = '/kestrix/filesystem/devo10';
  var MAX_MODEL_BYTES = 65536;

  function status(text) { $('file-status').textContent = text; }

  function saveFile(name, bytes) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
  }

  function modelFiles() {
    if (!Module.FS.analyzePath(DATA + '/models').exists)
      return [];
    return Module.FS.readdir(DATA + '/models').filter(function (n) { return /^model[0-9]+\.ini$/.test(n); })
      .sort(function (a, b) { return parseInt(a.slice(5), 10) - parseInt(b.slice(5), 10); });
  }

  function fillSlots() {
    var slot = $('slot'), current = 'model' + Module._WEB_CurrentModel() + '.ini';
    slot.textContent = '';
    modelFiles().forEach(function (n) { slot.add(new Option(n + (n === current ? ' (current)' : ''), n)); });
    slot.value = current;
  }

  function allFiles(dir, prefix, out) {
    Module.FS.readdir(dir).forEach(function (n) {
      if (n === '.' || n === '..')
        return;
      var path = dir + '/' + n, st = Module.FS.stat(path);
      if (Module.FS.isDir(st.mode))
        allFiles(path, prefix + n + '/', out);
      else
        out.push({ name: prefix + n, data: Module.FS.readFile(path) });
    });
    return out;
  }

  $('download-model').addEventListener('click', function () {
    Module._WEB_Save();
    var name = 'model' + Module._WEB_CurrentModel() + '.ini';
    saveFile(name, Module.FS.readFile(DATA + '/models/' + name));
    status('Downloaded ' + name + '.');
  });
  $('download-all').addEventListener('click', function () {
    Module._WEB_Save();
    saveFile('kestrix-data.zip', Zip.make(allFiles(DATA, 'filesystem/devo10/', [])));
    status('Downloaded kestrix-data.zip.');
  });
  $('slot').addEventListener('focus', fillSlots);
  $('upload').addEventListener('change', function () {
    var file = this.files[0], slot = $('slot').value;
    this.value = '';
    if (!file)
      return;
    if (!running) {
      status('Switch the transmitter on first.');
      return;
    }
    if (file.size > MAX_MODEL_BYTES) {
      status(file.name + ' is not a model file: larger than ' + MAX_MODEL_BYTES + ' bytes.');
      return;
    }
    file.arrayBuffer().then(function (buf) {
      Module._WEB_Save();  // the running model's changes first: the new file replaces them
      Module.FS.writeFile(DATA + '/models/' + slot, new Uint8Array(buf));
      status('Loaded ' + file.name + ' into ' + slot + '; the transmitter restarts.');
      Module.storeData(function () { location.reload(); });
    });
  });

  $('power-on').addEventListener('click', function () { location.reload(); });
  window.addEventListener('pagehide', function () {
    if (running) {
      Module._WEB_Save();
      Module.storeDataNow();
    }
  });

  return { running: function () { return running; }, fillSlots: fillSlots };
})();

// A zip archive of stored (uncompressed) files.
var Zip = {
  crcTable: null,
  crc32: function (bytes) {
    if (!Zip.crcTable) {
      Zip.crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++)
          c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        Zip.crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xffffffff;
    for (var i = 0; i < bytes.length; i++)
      crc = Zip.crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  },
  // files: [{name, data: Uint8Array}] -> Uint8Array
  make: function (files) {
    var parts = [], central = [], offset = 0;
    var header = function (size, fields) {
      var b = new DataView(new ArrayBuffer(size));
      fields.forEach(function (f) { (f[2] === 4 ? b.setUint32 : b.setUint16).call(b, f[0], f[1], true); });
      return new Uint8Array(b.buffer);
    };
    files.forEach(function (f) {
      var name = new TextEncoder().encode(f.name), crc = Zip.crc32(f.data), n = f.data.length;
      var DATE = 0x0021;  // 1980-01-01, 00:00
      var local = header(30, [[0, 0x04034b50, 4], [4, 20, 2], [12, DATE, 2], [14, crc, 4], [18, n, 4],
        [22, n, 4], [26, name.length, 2]]);
      parts.push(local, name, f.data);
      central.push(header(46, [[0, 0x02014b50, 4], [4, 20, 2], [6, 20, 2], [14, DATE, 2], [16, crc, 4], [20, n, 4], [24, n, 4], [28, name.length, 2], [42, offset, 4]]), name);
      offset += local.length + name.length + n;
    });
    var size = central.reduce(function (s, p) { return s + p.length; }, 0);
    var end = header(22, [[0, 0x06054b50, 4], [8, files.length, 2], [10, files.length, 2], [12, size, 4],
      [16, offset, 4]]);
    var all = parts.concat(central, [end]), out = new Uint8Array(offset + size + 22), at = 0;
    all.forEach(function (p) { out.set(p, at); at += p.length; });
    return out;
  },
};
