// SPDX-License-Identifier: MIT
// The page's side of the game, run before it starts: the address's options become its command
// line, its data folder is kept in the browser's IndexedDB (in memory only for a scripted run), sound
// starts on the first touch (a browser lets a page play only after a gesture), and a message that
// stops the game shows on the page as well as in the console.
(function() {
'use strict';

var kDataFolder = '/convoy';
var kUrlScript = '/address/script.json';  // messages name it so: the script in the address
var statusLine = document.getElementById('status');
var lastMessage = '';

function showStatus(text) {
    if (statusLine) {
        statusLine.textContent = text;
        statusLine.style.display = text ? 'block' : 'none';
    }
}

// ?mute, ?verbose, ?trace (every trace line to the console), ?script=NAME.json (one of the page's
// own scripts) or ?script={...} (the script itself). Nothing else of the address reaches the game.
var params = new URLSearchParams(window.location.search);
var args = ['--data-dir', kDataFolder];
var urlScript = null;
var refusal = null;
if (params.has('mute')) args.push('--mute');
if (params.has('verbose')) args.push('--verbose');
if (params.has('trace')) args.push('--trace', 'console');
if (params.has('script')) {
    var script = params.get('script');
    if (/^\s*[{[]/.test(script)) {
        urlScript = script;
        args.push('--script', kUrlScript);
    } else if (/^[A-Za-z0-9_-][A-Za-z0-9_.-]*\.json$/.test(script)) {
        args.push('--script', '/scripts/' + script);
    } else {
        refusal = 'the script "' + script + '" is neither a script\'s JSON nor the name of one of the page\'s ' +
            'scripts (letters, digits, "-", "_" and ".", ending in .json)';
    }
}
// A link with a script plays on a data folder of its own, in memory, and never reads or writes the
// player's saved progress: whatever the script does is gone with the page.
var scripted = params.has('script');
if (scripted) {
    var scriptedLine = document.getElementById('scripted');
    if (scriptedLine) scriptedLine.style.display = 'block';
}
Module.arguments = args;
Module.canvas = document.getElementById('canvas');

var stopped = false;
Module.setStatus = function(text) {
    if (!stopped) showStatus(text ? 'Loading…' : '');
};
Module.printErr = function(text) {
    console.error(text);
    if (text.indexOf('Run with --help') !== 0) lastMessage = text.replace(/^convoy: /, '');
};
// The game has ended: a message that stopped it stays on the page, and so does the last frame of a
// script that played to its end. One that ended before its first frame says so, on a page that would
// otherwise stay empty.
Module.convoyEnded = function(exitCode, framesShown) {
    if (exitCode === 0 && framesShown) return;
    stopped = true;
    if (exitCode === 0) {
        showStatus('The script ended before its first frame: there is nothing to show.');
    } else {
        showStatus(lastMessage || 'The game stopped (exit code ' + exitCode + ').');
    }
};
if (refusal !== null) {
    Module.noInitialRun = true;
    Module.printErr('convoy: ' + refusal);
    Module.postRun = [function() { Module.convoyEnded(2, 0); }];
}

// IndexedDB holds the data folder between visits (not for a scripted run, which keeps nothing). Written files are kept right after each write
// (the game calls convoyKeep), the whole folder one sync at a time. When the saved data could not be read, the
// page never writes over it: the player's progress in the browser stays as it was.
var storageReady = false;
var syncing = false;
var syncAgain = false;
Module.convoyPersist = function() {
    if (!storageReady) return;
    if (syncing) {
        syncAgain = true;
        return;
    }
    syncing = true;
    FS.syncfs(false, function(error) {
        syncing = false;
        if (error) console.warn('convoy: the browser did not keep the latest progress (' + error + ')');
        if (syncAgain) {
            syncAgain = false;
            Module.convoyPersist();
        }
    });
};
// One file, put into IndexedDB at once: the write is on its way before the game's frame ends, so a
// tab closed right after keeps it; the whole folder follows (files renamed or removed).
Module.convoyKeep = function(path) {
    if (!storageReady) return;
    var db = IDBFS.dbs[kDataFolder];
    if (db && path.indexOf(kDataFolder + '/') === 0) {
        try {
            IDBFS.loadLocalEntry(path, function(error, entry) {
                if (error) return;
                var store = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite').objectStore(IDBFS.DB_STORE_NAME);
                IDBFS.storeRemoteEntry(store, path, entry, function() {});
            });
        } catch (error) {
            console.warn('convoy: the browser did not take ' + path + ' (' + error + ')');
        }
    }
    Module.convoyPersist();
};
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
    // The game speaks the first of the reader's languages it knows ("de-DE:en-US"), as a desktop
    // reads LC_MESSAGES.
    var languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    ENV.LC_MESSAGES = languages.filter(Boolean).join(':');
    if (urlScript !== null) {
        FS.mkdir('/address');
        FS.writeFile(kUrlScript, urlScript);
    }
    FS.mkdir(kDataFolder);
    if (scripted) return;  // the folder stays in memory, and storageReady false: nothing is kept
    FS.mount(IDBFS, {}, kDataFolder);
    addRunDependency('convoy-saved-data');
    FS.syncfs(true, function(error) {
        if (error) {
            console.warn(
                'convoy: the saved progress could not be read from the browser (' + error +
                '); this visit plays without keeping it');
        } else {
            storageReady = true;
        }
        removeRunDependency('convoy-saved-data');
    });
});
document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') Module.convoyPersist();
});
window.addEventListener('pagehide', function() { Module.convoyPersist(); });

// The game opens its sound at the start; the browser holds it until the player touches the page.
function startSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
}
['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(
    type) { window.addEventListener(type, startSound, true); });
})();
