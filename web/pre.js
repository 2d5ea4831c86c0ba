// Runs inside tulmerok.js before the game starts. The game reads its files by bare name
// from its working directory: the packaged images, sounds and fonts are under /tulmerok
// and /fonts (in memory), and save.txt is kept in the browser's storage (IndexedDB) under
// /save, copied into the working directory at start and back after every save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree('/tulmerok');
  FS.chdir('/tulmerok');
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saved game');
  FS.syncfs(true, function (err) {
    if (err) console.warn('tulmerok: the browser storage cannot be read: ' + err);
    try {
      FS.writeFile('/tulmerok/save.txt', FS.readFile('/save/save.txt'));
    } catch (e) {
      // No saved game yet: "Davam" starts a new one, as with a missing save.txt.
    }
    removeRunDependency('saved game');
  });
});

// Called by the game after it has written `path`; `done` runs once the browser storage
// holds the same bytes (or could not be written: the player is told nothing, as on a desktop).
Module.persistSavedFile = function (path, done) {
  try {
    FS.writeFile('/save/save.txt', FS.readFile(path));
  } catch (e) {
    done();
    return;
  }
  FS.syncfs(false, function (err) {
    if (err) console.warn('tulmerok: the saved game cannot be kept: ' + err);
    done();
  });
};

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
    if (audio && audio.state !== 'running' && !Module.pageHidden) audio.resume();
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
  if (audio) audio.resume();
};
// A hidden page pauses the game and its sound; it goes on with the player's next tap.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState !== 'hidden' || !Module.started) return;
  Module.pageHidden = true;
  Module.pauseGame();
  if (Module.onPageHidden) Module.onPageHidden();
});
