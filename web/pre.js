// Runs inside tulmerok.js before the game starts. The game reads its files by bare name
// from its working directory: the packaged images, sounds and fonts are under /tulmerok
// and /fonts (in memory). What the game keeps for the player lives in the browser's storage
// (IndexedDB, through emscripten's IDBFS): save.txt under /save, copied into the working
// directory at start and back after every save; settings.ini and the recordings of past
// games in the directories the game itself names for them (os::config_directory() and
// os::state_directory() under emscripten's HOME, /home/web_user). IDBFS rather than
// localStorage: the game's own file code (atomic replacement, a directory of dated
// recordings, the oldest removed) runs unchanged on it, IndexedDB holds far more than
// localStorage's few megabytes, and it is written without holding the page still.
Module.keptDirectories = ['/save', '/home/web_user/.config/tulmerok',
                          '/home/web_user/.local/state/tulmerok'];
// Their names in the file "Çıxart" makes: save.txt alone, config/NAME, state/NAME (what the
// game's check of a file brought back knows them by, app/kept_files_web.cpp).
Module.keptPrefixes = ['', 'config/', 'state/'];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree('/tulmerok');
  FS.chdir('/tulmerok');
  Module.keptDirectories.forEach(function (dir) {
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
  });
  addRunDependency('kept files');
  FS.syncfs(true, function (err) {
    if (err) console.warn('tulmerok: the browser storage cannot be read: ' + err);
    try {
      FS.writeFile('/tulmerok/save.txt', FS.readFile('/save/save.txt'));
    } catch (e) {
      // No saved game yet: "Davam" starts a new one, as with a missing save.txt.
    }
    Module.keptState = Module.keptFilesState();
    removeRunDependency('kept files');
  });
});

// What the kept directories hold now: every file's name, size and time of change.
Module.keptFilesState = function () {
  var out = [];
  function walk(path) {
    FS.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var full = path + '/' + name, st = FS.stat(full);
      if (FS.isDir(st.mode)) walk(full);
      else out.push(full + ' ' + st.size + ' ' + st.mtime.getTime());
    });
  }
  Module.keptDirectories.forEach(walk);
  return out.join('\n');
};

// Copies what changed in the kept directories into the browser's storage; `done` runs once
// it is there (or could not be written: the player is told nothing, as on a desktop). One
// copy at a time: a call meanwhile is served by a copy that starts after the running one.
Module.keeping = null;
Module.keepFiles = function (done) {
  Module.askPersistence();
  if (Module.keeping) {
    Module.keeping.push(done);
    return;
  }
  Module.keeping = [];
  var state = Module.keptFilesState();
  FS.syncfs(false, function (err) {
    if (err) console.warn('tulmerok: the files cannot be kept: ' + err);
    else Module.keptState = state;
    var waiting = Module.keeping;
    Module.keeping = null;
    if (done) done();
    if (waiting.length) Module.keepFiles(function () { waiting.forEach(function (f) { if (f) f(); }); });
  });
};

// Asked once, as the game first keeps something: that the browser never clear the kept files
// to make room (nor, on iOS, after a week without a visit). The page tells the player when
// it would not (onStorageRefused, web/page.js).
Module.persistenceAsked = false;
Module.askPersistence = function () {
  if (Module.persistenceAsked) return;
  Module.persistenceAsked = true;
  var storage = navigator.storage;
  if (!storage || !storage.persist) {
    if (Module.onStorageRefused) Module.onStorageRefused();
    return;
  }
  storage.persisted().then(function (kept) { return kept || storage.persist(); })
    .then(function (kept) {
      Module.storagePersists = kept;
      if (!kept && Module.onStorageRefused) Module.onStorageRefused();
    }, function (e) {
      console.warn('tulmerok: persistent storage: ' + e);
      if (Module.onStorageRefused) Module.onStorageRefused();
    });
};

// Every file the game keeps, by its name in the export: not the file code's temporary dot
// files, nor a damaged settings.ini the game set aside as settings.ini.bad.
Module.keptFileParts = function () {
  var parts = {};
  function walk(path, prefix) {
    FS.readdir(path).forEach(function (name) {
      if (name.charAt(0) === '.' || /\.bad$/.test(name)) return;
      var full = path + '/' + name, st = FS.stat(full);
      if (FS.isDir(st.mode)) walk(full, prefix + name + '/');
      else if (FS.isFile(st.mode)) parts[prefix + name] = FS.readFile(full);
    });
  }
  Module.keptDirectories.forEach(function (dir, n) { walk(dir, Module.keptPrefixes[n]); });
  return parts;
};
// "Çıxart": the kept files as one zip (fflate, web/vendor/fflate). The recording of this
// visit is being written meanwhile: each recording goes up to its last whole line, which is
// what the game reads back of a recording cut short.
Module.exportKeptFiles = function () {
  var parts = Module.keptFileParts();
  Object.keys(parts).forEach(function (name) {
    if (!/\.demo$/.test(name)) return;
    var end = parts[name].lastIndexOf(10) + 1;
    if (end > 0) parts[name] = parts[name].subarray(0, end);
    else delete parts[name];
  });
  if (!Object.keys(parts).length) throw new Error('no kept files');
  return fflate.zipSync(parts, {level: 6});
};
// The part names "Gətir" may put back: the kept places, plain names, one folder deep.
Module.kImportPart = /^(save\.txt|config\/[A-Za-z0-9_-][A-Za-z0-9_.-]*|state\/([A-Za-z0-9_-][A-Za-z0-9_.-]*\/)?[A-Za-z0-9_-][A-Za-z0-9_.-]*)$/;
Module.kImportBytes = 256 * 1024 * 1024;
Module.kImportDirectory = '/tmp/tulmerok-import';
// "Gətir": `bytes`, a file the player opened named `name`, is a zip of "Çıxart", a recording
// (.demo) or else a save.txt. Every part is checked by the game's own readers before anything
// kept is touched; resolves to whether it was put back (and kept in the browser's storage).
Module.importKeptFiles = function (name, bytes) {
  var parts = {};
  if (bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 3 && bytes[3] === 4) {
    var big = false, total = 0;
    try {
      parts = fflate.unzipSync(bytes, {filter: function (f) {
        total += f.originalSize;
        if (f.originalSize > Module.kImportBytes || total > Module.kImportBytes) big = true;
        return !big && !/\/$/.test(f.name);
      }});
    } catch (e) {
      return Promise.resolve(false);
    }
    if (big) return Promise.resolve(false);
  } else if (/\.demo$/i.test(name)) {
    var plain = String(name).replace(/^.*[\\/]/, '');
    if (!/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(plain)) plain = 'imported-' + Date.now() + '.demo';
    parts['state/recordings/' + plain] = bytes;
  } else {
    parts['save.txt'] = bytes;
  }
  var names = Object.keys(parts);
  if (!names.length || !names.every(function (n) { return Module.kImportPart.test(n); })) {
    return Promise.resolve(false);
  }
  var where = Module.kImportDirectory;
  function clear(path) {
    try {
      FS.readdir(path).forEach(function (n) {
        if (n === '.' || n === '..') return;
        var full = path + '/' + n;
        if (FS.isDir(FS.stat(full).mode)) { clear(full); FS.rmdir(full); } else FS.unlink(full);
      });
    } catch (e) {
      // not there
    }
  }
  clear(where);
  names.forEach(function (n) {
    FS.mkdirTree((where + '/' + n).replace(/\/[^\/]*$/, ''));
    FS.writeFile(where + '/' + n, parts[n]);
  });
  var readable = Module._tulmerok_check_import() === 1;
  clear(where);
  if (!readable) return Promise.resolve(false);
  names.forEach(function (n) {
    var slash = n.indexOf('/');
    var dir = slash < 0 ? Module.keptDirectories[0]
                        : Module.keptDirectories[Module.keptPrefixes.indexOf(n.slice(0, slash + 1))];
    var path = dir + '/' + (slash < 0 ? n : n.slice(slash + 1));
    FS.mkdirTree(path.replace(/\/[^\/]*$/, ''));
    FS.writeFile(path, parts[n]);
    if (n === 'save.txt') FS.writeFile('/tulmerok/save.txt', parts[n]);
  });
  return new Promise(function (resolve) { Module.keepFiles(function () { resolve(true); }); });
};

// Full screen is the page's (app/window_flags_web.cpp): the whole page, the picture centred
// at 4:3 in it, never the canvas resized. `fullscreenWanted` holds a request on its way.
Module.fullscreenWanted = null;
Module.askFullscreen = function (on) {
  var page = document.documentElement, asked = null;
  if (on && !document.fullscreenElement && page.requestFullscreen) {
    asked = page.requestFullscreen({navigationUI: 'hide'});
  } else if (!on && document.fullscreenElement) {
    asked = document.exitFullscreen();
  }
  if (!asked) return;
  Module.fullscreenWanted = on;
  asked.then(function () {
    if (on && screen.orientation && screen.orientation.lock) {
      screen.orientation.lock('landscape').catch(function () {});
    }
  }, function (e) {
    console.warn('tulmerok: no full screen: ' + e);
  }).then(function () {
    Module.fullscreenWanted = null;
    Module.wakeSoon();
  });
};
Module.isFullscreen = function () {
  return Module.fullscreenWanted !== null ? Module.fullscreenWanted : !!document.fullscreenElement;
};

// A waiting game sleeps until the player acts or the page asks (app/window_flags_web.cpp):
// woken in the next task, once SDL's own listeners have queued the event.
Module.wakeGame = null;
Module.wakeSoon = function () {
  if (Module.wakeGame) setTimeout(function () { if (Module.wakeGame) Module.wakeGame(); }, 0);
};
['keydown', 'keyup', 'mousedown', 'mouseup', 'mousemove', 'touchstart', 'touchmove', 'touchend',
 'touchcancel', 'wheel', 'resize', 'focus', 'blur'].forEach(function (type) {
  window.addEventListener(type, Module.wakeSoon, true);
});
document.addEventListener('fullscreenchange', function () { Module.wakeSoon(); });

// Called by the game after it has written `path` (save.txt); `done` runs once the browser
// storage holds the same bytes.
Module.persistSavedFile = function (path, done) {
  try {
    FS.writeFile('/save/save.txt', FS.readFile(path));
  } catch (e) {
    done();
    return;
  }
  Module.keepFiles(done);
};

// Settings and recordings are written by the game as it goes (a recording at least once a
// second): once a second whatever changed is copied too, and at once when the page is
// hidden or left, after which a phone may end it without a word. While the game sleeps in a
// panel its recording still gains a line at each of its wakes: that is copied every ten
// seconds, which spares the browser a storage write a second (most of a paused page's cost).
Module.keptLookAt = 0;
setInterval(function () {
  var now = performance.now();
  if (Module.wakeGame && now - Module.keptLookAt < 10000) return;
  Module.keptLookAt = now;
  if (Module.keptState !== undefined && !Module.keeping &&
      Module.keptFilesState() !== Module.keptState) Module.keepFiles();
}, 1000);
window.addEventListener('pagehide', function () {
  if (Module.keptState !== undefined) Module.keepFiles();
});

// The game starts on the player's first tap or click (web/shell.html calls playerStarts), so
// that the title's music is heard from its first note: browsers let sound start only after
// the player has acted on the page.
Module.preRun.push(function () {
  if (Module.started) return;
  Module.waitsForTap = true;
  addRunDependency('the first tap');
});
Module.playerStarts = function () {
  if (Module.started) return;
  Module.started = true;
  if (Module.waitsForTap) removeRunDependency('the first tap');
};

// The sound runs once the browser allows it: every later action of the player retries,
// until it runs (a touchstart is refused; a touchend, pointerup, click or key is not).
Module.audioContext = function () {
  return Module.SDL2 && Module.SDL2.audioContext;
};
['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    var audio = Module.audioContext();
    if (audio && audio.state !== 'running' && !Module.pageHidden && !Module.soundStopped) {
      audio.resume();
    }
  }, true);
});

// The page's own clock, which stands still while the game is paused: every wait of the
// game (os/clock_web.cpp) counts on it, so a paused game resumes where it stood, its music
// included. pauseGame and resumeGame are the hook for anything that pauses the whole page.
Module.pausedFor = 0;
Module.pausedAt = null;
Module.pageClock = function () {
  return (Module.pausedAt !== null ? Module.pausedAt : performance.now()) - Module.pausedFor;
};
Module.pauseGame = function () {
  if (Module.pausedAt !== null) return;
  Module.pausedAt = performance.now();
  var audio = Module.audioContext();
  if (audio) audio.suspend();
};
Module.resumeGame = function () {
  Module.pageHidden = false;
  if (Module.pausedAt === null) return;
  Module.pausedFor += performance.now() - Module.pausedAt;
  Module.pausedAt = null;
  var audio = Module.audioContext();
  if (audio && !Module.soundStopped) audio.resume();
};
// The sound output stops while the game waits with nothing playing (app/window_flags_web.cpp),
// and runs again as a sound starts; a hidden page's pause keeps it stopped meanwhile.
Module.soundIdle = function (idle) {
  var audio = Module.audioContext();
  if (!audio || Module.pausedAt !== null || idle === (Module.soundStopped === true)) return;
  Module.soundStopped = idle;
  if (idle) audio.suspend();
  else audio.resume();
};
// Which screen is on (app/window_flags_web.cpp): the play screen is the one that pauses.
// Its own pause panel ("Fasilə") is what the page's pause button opens and closes, as Esc
// does: pageAsks is read by the game once a frame (1: the page was hidden, 2: the button).
Module.playing = false;
Module.setPlaying = function (play) {
  Module.playing = play;
  if (Module.onPlaying) Module.onPlaying(play);
};
Module.pageAsks = 0;
Module.pauseButton = function () {
  if (Module.playing && !Module.pageHidden) Module.pageAsks = 2;
  Module.wakeSoon();
};
// A hidden page stops the game's clock and its sound at once, and everything it keeps is
// written. Shown again during play, clock and sound go on, and the game stands in its
// pause panel until the player resumes it; on any other screen (the title's music, the
// level screen) the page waits for the player's tap.
document.addEventListener('visibilitychange', function () {
  if (!Module.started) return;
  if (document.visibilityState === 'hidden') {
    if (Module.keptState !== undefined) Module.keepFiles();
    if (Module.pageHidden) return;
    Module.pageHidden = true;
    Module.pauseGame();
    if (Module.playing) Module.pageAsks = 1;
    Module.wakeSoon();
    if (Module.onPageHidden) Module.onPageHidden();
  } else if (Module.pageHidden && Module.playing) {
    Module.resumeGame();
    if (Module.onPageShown) Module.onPageShown();
  }
});
