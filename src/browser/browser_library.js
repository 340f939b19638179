// The JavaScript side of page_bridge.h. Each import hands over to the page
// bridge that the worker gives the module as Module.page (web/src/worker.js).
//
// An import that must wait either answers at once or lets the bridge call
// wakeUp later, when a key came or the time is up. How the run waits meanwhile
// depends on the build: with JSPI the worker marks these imports as
// suspending and they return a promise; with Asyncify they hand over to
// handleSleep, and when Asyncify calls one again to resume after the wait it
// must go straight back to handleSleep, which gives the result.
mergeInto(LibraryManager.library, {
  $resuming: function () {
    return !Module['jspi'] && Asyncify.state === Asyncify.State.Rewinding;
  },
  $waitFor: function (start) {
    return Module['jspi'] ? new Promise(start) : Asyncify.handleSleep(start);
  },

  tarvik_write__deps: ['$resuming', '$waitFor'],
  tarvik_write__postset: '_tarvik_write.waits = true;',
  tarvik_write: function (data, size) {
    var page = Module['page'];
    if (!resuming() && page.write(HEAPU8.slice(data, data + size))) return;
    return waitFor(function (wakeUp) { page.waitForRoom(wakeUp); });
  },
  tarvik_read_byte__deps: ['$resuming', '$waitFor'],
  tarvik_read_byte__postset: '_tarvik_read_byte.waits = true;',
  tarvik_read_byte: function (timeoutMs) {
    var page = Module['page'];
    var byte = resuming() ? undefined : page.takeByte(timeoutMs);
    if (byte !== undefined) return byte;
    return waitFor(function (wakeUp) { page.waitForByte(timeoutMs, wakeUp); });
  },
  tarvik_sleep__deps: ['$waitFor'],
  tarvik_sleep__postset: '_tarvik_sleep.waits = true;',
  tarvik_sleep: function (ms) {
    return waitFor(function (wakeUp) { Module['page'].sleep(ms, wakeUp); });
  },
  tarvik_tone__deps: ['$waitFor'],
  tarvik_tone__postset: '_tarvik_tone.waits = true;',
  tarvik_tone: function (frequency, durationMs) {
    return waitFor(function (wakeUp) { Module['page'].tone(frequency, durationMs, wakeUp); });
  },
  tarvik_play_sound__deps: ['$resuming', '$waitFor'],
  tarvik_play_sound__postset: '_tarvik_play_sound.waits = true;',
  tarvik_play_sound: function (channel, path, mode) {
    if (!resuming()) {
      var data;
      try {
        data = FS.readFile(UTF8ToString(path));
      } catch (e) {
        return;  // no such file: silence, as on a machine without sound
      }
      if (mode !== 0) {
        Module['page'].playSound(channel, data, mode, null);
        return;
      }
    }
    return waitFor(function (wakeUp) { Module['page'].playSound(channel, data, mode, wakeUp); });
  },
  tarvik_stop_sound: function (channel) { Module['page'].stopSound(channel); },
});
