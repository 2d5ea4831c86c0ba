// The page around the game: its note, buttons and messages, in the player's language, and
// what it hands the game (Module). Loaded before the game's own script.
//
// pageTexts (put before this file by the build, web/page_texts.py) holds every language's
// translations of the texts marked with T(); the Azerbaijani texts are their source, as in
// the game. T(text, context) tells a text apart from the same words used otherwise (as
// gettext's msgctxt: the key is context + "\u0004" + text). The language is the game's
// rule: the first of the browser's languages the game speaks, else Azerbaijani; the game
// tells the page if it chose another (settings.ini).
var pageLanguage = 'az';
function T(text, context) {
  var texts = pageTexts[pageLanguage];
  var key = context === undefined ? text : context + '\u0004' + text;
  return (texts && texts[key]) || text;
}
function spokenLanguage(name) {
  var l = String(name).toLowerCase().split(/[-_.@]/)[0];
  return Object.prototype.hasOwnProperty.call(pageTexts, l) ? l : '';
}
(function () {
  var list = navigator.languages && navigator.languages.length ? navigator.languages
                                                               : [navigator.language || ''];
  for (var i = 0; i < list.length; i++) {
    var l = spokenLanguage(list[i]);
    if (l) { pageLanguage = l; break; }
  }
})();

var statusBox = document.getElementById('status');
var errorBox = document.getElementById('error');
var gate = document.getElementById('gate');
var bar = document.getElementById('bar');
var noticeText = ''; // the page's last word to the player (storage, import, a new version)
var stderrLines = [];
var touchScreen = window.matchMedia('(pointer: coarse)').matches;
var gateResumes = false; // the gate after the page was hidden: a tap goes on
var loadingShown = true; // the status is the loading line
var loading = {share: 0, total: 0, left: 0}; // the data package's share, the files to come
// Every text of the page, in pageLanguage.
function showTexts() {
  document.documentElement.lang = pageLanguage;
  var help = touchScreen
    ? T('Üzü barmaqla gəzdirin: üz barmağın bir az yuxarısında gedir. Düymələr barmaq basılı saxlananda işləyir.')
    : T('Üzü siçanla gəzdirin; düymələr sol düymə basılı saxlananda işləyir.');
  document.getElementById('help').textContent = help;
  document.getElementById('help-below').textContent = help;
  document.getElementById('gate-text').textContent = gateResumes
    ? (touchScreen ? T('Davam etmək üçün toxunun') : T('Davam etmək üçün klikləyin'))
    : (touchScreen ? T('Başlamaq üçün toxunun') : T('Başlamaq üçün klikləyin'));
  // The game's pause panel is headed "Fasilə" too; this is the button that opens it.
  buttonText('pause', T('Fasilə', 'button'));
  buttonText('fullscreen', T('Tam ekran'));
  // The player's files out of the browser into one file, and back from one.
  buttonText('export', T('Çıxart'));
  buttonText('import', T('Gətir'));
  document.querySelector('#turn span').textContent = T('Telefonu yan çevirin');
  if (loadingShown) showLoading();
}
// A button's text, and its name where the strip shows it as a sign.
function buttonText(id, text) {
  var b = document.getElementById(id);
  b.querySelector('.long').textContent = text;
  b.title = text;
  b.setAttribute('aria-label', text);
}
// The loading line: the files still to come counted, the data package by its bytes.
function showLoading() {
  if (!loadingShown) return;
  var total = Math.max(loading.total, 1), done = total - loading.left;
  var share = Math.min(1, (done + (loading.left ? loading.share : 0)) / total);
  statusBox.textContent = T('Yüklənir…') + ' ' + Math.floor(100 * share) + ' %';
}
// The page's word to the player, beside the picture (or over its top for a while, where the
// buttons stand in the strip).
var toastTimer = 0;
function showNotice(text) {
  noticeText = text;
  document.querySelectorAll('.notice').forEach(function (p) { p.textContent = text; });
  var toast = document.getElementById('toast');
  toast.querySelector('span').textContent = text;
  toast.classList.toggle('shown', !!text);
  clearTimeout(toastTimer);
  if (text) toastTimer = setTimeout(function () { toast.classList.remove('shown'); }, 8000);
  layout();
}
showTexts();
function showError(text) {
  errorBox.textContent = T('Oyun başlaya bilmədi.') + '\n\n' + text;
  errorBox.style.display = 'block';
  loadingShown = false;
  statusBox.textContent = '';
  gate.classList.add('gone');
}
var Module = {
  canvas: document.getElementById('canvas'),
  // The title screen's event lines go to the console, like standard output on a desktop.
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); stderrLines.push(text); },
  // emscripten's own words ("Downloading data... (n/m)") only give the share of the bytes.
  setStatus: function (text) {
    var bytes = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (bytes) loading.share = +bytes[1] / Math.max(1, +bytes[2]);
    showLoading();
  },
  // What the game waits for before it starts: the files, the player's kept files and the
  // first tap, which is no file: once only the tap is left, the line gives way to the gate.
  monitorRunDependencies: function (left) {
    var waitsForTap = Module.waitsForTap && !Module.started ? 1 : 0;
    loading.total = Math.max(loading.total, left - waitsForTap);
    loading.left = Math.max(0, left - waitsForTap);
    if (loading.total && !loading.left) {
      loadingShown = false;
      statusBox.textContent = '';
    } else {
      showLoading();
    }
  },
  onExit: function (status) {
    if (status !== 0) {
      showError(stderrLines.join('\n') || T('Çıxış kodu %d').replace('%d', status));
    } else {
      loadingShown = false;
      statusBox.textContent = T('Oyun bitdi. Yenidən oynamaq üçün səhifəni yeniləyin.');
    }
  },
  onAbort: function (what) { showError(stderrLines.concat([String(what)]).join('\n')); }
};
// The game's choice, when settings.ini chose another language than the browser's.
Module.onLanguage = function (language) {
  var l = spokenLanguage(language);
  if (l && l !== pageLanguage) {
    pageLanguage = l;
    showTexts();
  }
};
window.addEventListener('error', function (e) { showError(String(e.message)); });
document.addEventListener('contextmenu', function (e) { e.preventDefault(); });

// Where the note and the buttons go, never over the picture: below it when the window is
// taller than the picture needs by the bar's height, in the margins beside it when they are
// wide enough, otherwise the buttons alone, small, in a strip at the right that the picture
// leaves free (narrowing it only where the window is that tight).
var kSideMin = 120, kStripW = 48;
function layout() {
  var w = window.innerWidth, h = window.innerHeight;
  var root = document.documentElement.style, stage = document.getElementById('stage').style;
  var side = Math.floor((w - h * 4 / 3) / 2);
  var mode = 'corner', reserve = 0;
  if (side >= kSideMin) {
    mode = 'side';
  } else {
    document.body.className = 'bar-below';
    bar.style.width = w + 'px';
    reserve = Math.ceil(bar.getBoundingClientRect().height);
    bar.style.width = '';
    if (h - reserve >= w * 3 / 4 - 1) mode = 'below';
  }
  document.body.className = 'bar-' + mode;
  stage.bottom = mode === 'below' ? reserve + 'px' : '0';
  stage.right = mode === 'corner' ? kStripW + 'px' : '0';
  root.setProperty('--stage-h', (mode === 'below' ? h - reserve : h) + 'px');
  root.setProperty('--stage-w', (mode === 'corner' ? w - kStripW : w) + 'px');
  root.setProperty('--side-w', side + 'px');
  root.setProperty('--strip-w', kStripW + 'px');
}
window.addEventListener('resize', layout);
document.addEventListener('fullscreenchange', layout);
layout();
// What a finger or the mouse does on the page's own note and buttons stays there: neither the
// touch nor the mouse events a browser makes of a tap reach the game's listeners, whichever
// node they listen on (this listener on the window comes first of all). A finger's tap on a
// button clicks it here, the browser's own click being what the mouse events would have made.
var pageParts = ['note', 'bar', 'toast'].map(function (id) { return document.getElementById(id); });
function onThePage(node) {
  return pageParts.some(function (p) { return p.contains(node); });
}
['pointerdown', 'pointerup', 'pointermove', 'mousedown', 'mouseup', 'mousemove', 'touchstart',
 'touchmove', 'touchend', 'touchcancel', 'wheel'].forEach(function (type) {
  window.addEventListener(type, function (e) {
    if (!onThePage(e.target)) return;
    e.stopImmediatePropagation();
    if (type.lastIndexOf('touch', 0) !== 0) return;
    e.preventDefault();
    if (type === 'touchend' && e.changedTouches.length === 1) {
      var t = e.changedTouches[0], under = document.elementFromPoint(t.clientX, t.clientY);
      var button = under && under.closest('button');
      if (button && !button.disabled && onThePage(button)) button.click();
    }
  }, {capture: true, passive: false});
});

// The first tap or click starts the game: the title's music then begins with its first
// frame. The same tap lets the sound start (browsers allow none before the player acts).
function startOnTap(e) {
  if (!gate.classList.contains('gone')) {
    e.preventDefault();
    gate.classList.add('gone');
    if (Module.pageHidden) Module.resumeGame();
    else Module.playerStarts();
  }
}
['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
  gate.addEventListener(type, startOnTap);
});
document.addEventListener('keydown', function (e) {
  if (!gate.classList.contains('gone') && (e.key === 'Enter' || e.key === ' ')) startOnTap(e);
});
// After the page was hidden the game waits, paused, for the player's tap.
Module.onPageHidden = function () {
  gateResumes = true;
  showTexts();
  gate.classList.add('over');
  gate.classList.remove('gone');
};
// Shown again during play, the game stands in its own pause panel: the page need not wait.
Module.onPageShown = function () {
  gate.classList.add('gone');
};
// The game's pause panel, as Esc opens and closes it; only the play screen has one.
var pauseButton = document.getElementById('pause');
Module.onPlaying = function (play) {
  pauseButton.disabled = !play;
};
pauseButton.addEventListener('click', function () {
  pauseButton.blur(); // a later Space or Enter is the game's, not the button's
  Module.pauseButton();
});
// The same full screen as the options panel's "Tam ekran" (web/pre.js).
document.getElementById('fullscreen').addEventListener('click', function () {
  this.blur();
  Module.askFullscreen(!document.fullscreenElement);
});

// "Çıxart": one zip of every file the game keeps for the player (web/pre.js).
function takeOutFiles() {
  var zip;
  try {
    zip = Module.exportKeptFiles();
  } catch (e) {
    console.warn('tulmerok: nothing to take out: ' + e);
    showNotice(T('Oyunun hələ saxladığı fayl yoxdur.'));
    return;
  }
  var a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([zip], {type: 'application/zip'}));
  a.download = 'tulmerok-' + new Date().toISOString().slice(0, 10) + '.zip';
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  showNotice(T('Oyunun faylları endirildi: onları "Gətir" ilə geri qaytarmaq olar.'));
}
// "Gətir": such a zip, or a bare save.txt or recording, put back once the game's own readers
// have read every part of it; the page then starts again with them.
var importFile = document.getElementById('import-file');
function chooseFileToBringBack() {
  importFile.value = '';
  importFile.click();
}
document.getElementById('export').addEventListener('click', function () {
  this.blur();
  takeOutFiles();
});
document.getElementById('import').addEventListener('click', function () {
  this.blur();
  chooseFileToBringBack();
});
// The same two buttons in the game's own panel (app/window_flags_web.cpp).
Module.moveKeptFiles = function (takeOut) {
  if (takeOut) takeOutFiles();
  else chooseFileToBringBack();
};
importFile.addEventListener('change', function () {
  var file = importFile.files && importFile.files[0];
  if (!file) return;
  file.arrayBuffer().then(function (bytes) {
    return Module.importKeptFiles(file.name, new Uint8Array(bytes));
  }).then(function (taken) {
    if (!taken) {
      showNotice(T('Bu fayl oyunun faylı deyil və ya zədələnib: heç nə dəyişmədi.'));
      return;
    }
    showNotice(T('Fayllar geri qaytarıldı; oyun yenidən başlayır.'));
    setTimeout(function () { location.reload(); }, 1500);
  }, function (e) {
    console.warn('tulmerok: the file cannot be read: ' + e);
    showNotice(T('Bu fayl oyunun faylı deyil və ya zədələnib: heç nə dəyişmədi.'));
  });
});
// Told once, when the browser would not promise to keep the game's files (web/pre.js).
Module.onStorageRefused = function () {
  showNotice(T('Brauzer oyunun fayllarını silə bilər: onları vaxtaşırı "Çıxart" ilə saxlayın.'));
};

// The offline copy. A new version's worker takes the new files past the browser's own cache
// while this one plays on, and serves them from the next start on.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  var hadWorker = !!navigator.serviceWorker.controller;
  navigator.serviceWorker.register('sw.js').then(function (registration) {
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      if (!worker || !hadWorker) return;
      worker.addEventListener('statechange', function () {
        if (worker.state === 'activated') {
          showNotice(T('Oyunun yeni versiyası hazırdır: növbəti açılışda başlayacaq.'));
        }
      });
    });
  }).catch(function (e) {
    console.warn('tulmerok: no offline copy: ' + e);
  });
}
