// The JavaScript side of page_bridge.h. Each import hands over to the page
// bridge that the worker gives the module as Module.page (web/src/worker.js).
// The waiting ones yield to the browser through Asyncify: the bridge either
// answers at once or calls wakeUp later, when a key came or the time is up.
// When Asyncify calls an import again to resume after a wait, the import
// must go straight back to handleSleep, which hands over the result.
mergeInto(LibraryManager.library, {
  $resuming: function () { return Asyncify.state === Asyncify.State.Rewinding; },

  tarvik_write__deps: ['$resuming'],
  tarvik_write: function (data, size) {
    var page = Module['page'];
    if (!resuming() && page.write(HEAPU8.slice(data, data + size))) return;
    return Asyncify.handleSleep(function (wakeUp) { page.waitForRoom(wakeUp); });
  },
  tarvik_read_byte__deps: ['$resuming'],
  tarvik_read_byte: function (timeoutMs) {
    var page = Module['page'];
    var byte = resuming() ? undefined : page.takeByte(timeoutMs);
    if (byte !== undefined) return byte;
    return Asyncify.handleSleep(function (wakeUp) { page.waitForByte(timeoutMs, wakeUp); });
  },
  tarvik_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) { Module['page'].sleep(ms, wakeUp); });
  },
  tarvik_tone: function (frequency, durationMs) {
    return Asyncify.handleSleep(function (wakeUp) { Module['page'].tone(frequency, durationMs, wakeUp); });
  },
  tarvik_play_sound__deps: ['$resuming'],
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
    return Asyncify.handleSleep(function (wakeUp) { Module['page'].playSound(channel, data, mode, wakeUp); });
  },
  tarvik_stop_sound: function (channel) { Module['page'].stopSound(channel); },
});
