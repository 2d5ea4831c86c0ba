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
