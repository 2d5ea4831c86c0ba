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
var stderrLines = [];
var touchScreen = window.matchMedia('(pointer: coarse)').matches;
var gateResumes = false; // the gate after the page was hidden: a tap goes on
var loadingShown = true; // the first status, before the loader reports
// Every text of the page, in pageLanguage.
function showTexts() {
  document.documentElement.lang = pageLanguage;
  document.getElementById('note').textContent = touchScreen
    ? T('Üzü barmaqla gəzdirin: üz barmağın bir az yuxarısında gedir. Düymələr barmaq basılı saxlananda işləyir.')
    : T('Üzü siçanla gəzdirin; düymələr sol düymə basılı saxlananda işləyir.');
  document.getElementById('gate-text').textContent = gateResumes
    ? (touchScreen ? T('Davam etmək üçün toxunun') : T('Davam etmək üçün klikləyin'))
    : (touchScreen ? T('Başlamaq üçün toxunun') : T('Başlamaq üçün klikləyin'));
  // The game's pause panel is headed "Fasilə" too; this is the button that opens it.
  document.getElementById('pause').textContent = T('Fasilə', 'button');
  document.getElementById('fullscreen').textContent = T('Tam ekran');
  document.querySelector('#turn span').textContent = T('Telefonu yan çevirin');
  if (loadingShown) statusBox.textContent = T('Yüklənir…');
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
  setStatus: function (text) {
    loadingShown = false;
    statusBox.textContent = text ? T('Yüklənir…') + ' ' + text : '';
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

// Where the note and the button go: below the picture when the window is taller than
// the picture needs by their height, beside it when there is a wide enough margin,
// otherwise over the picture's foot for a few seconds.
var fadeTimer = 0;
function layout() {
  var w = window.innerWidth, h = window.innerHeight, barH = 4.5 * 15;
  var root = document.documentElement.style, stage = document.getElementById('stage').style;
  var mode = 'over';
  if (document.fullscreenElement) mode = 'full';
  else if (h - barH >= w * 3 / 4) mode = 'below';
  else if ((w - h * 4 / 3) / 2 >= 170) mode = 'side';
  document.body.className = 'bar-' + mode;
  var stageH = mode === 'below' ? h - barH : h;
  stage.bottom = mode === 'below' ? barH + 'px' : '0';
  root.setProperty('--stage-h', stageH + 'px');
  root.setProperty('--stage-w', w + 'px');
  root.setProperty('--side-w', Math.floor((w - h * 4 / 3) / 2) + 'px');
}
function fadeBarSoon() {
  bar.classList.remove('faded');
  clearTimeout(fadeTimer);
  fadeTimer = setTimeout(function () { bar.classList.add('faded'); }, 5000);
}
window.addEventListener('resize', layout);
layout();

// The first tap or click starts the game: the title's music then begins with its first
// frame. The same tap lets the sound start (browsers allow none before the player acts).
function startOnTap(e) {
  if (!gate.classList.contains('gone')) {
    e.preventDefault();
    gate.classList.add('gone');
    if (Module.pageHidden) Module.resumeGame();
    else Module.playerStarts();
    fadeBarSoon();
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
  fadeBarSoon();
};
// The game's pause panel, as Esc opens and closes it; only the play screen has one. Over
// the picture, the bar with the button shows again for a while as each level begins.
var pauseButton = document.getElementById('pause');
Module.onPlaying = function (play) {
  pauseButton.disabled = !play;
  if (play) fadeBarSoon();
};
pauseButton.addEventListener('click', function () {
  pauseButton.blur(); // a later Space or Enter is the game's, not the button's
  Module.pauseButton();
});
document.getElementById('fullscreen').addEventListener('click', function () {
  var stage = document.getElementById('stage');
  if (stage.requestFullscreen) stage.requestFullscreen();
  if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
});
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(function (e) {
    console.warn('tulmerok: no offline copy: ' + e);
  });
}
