// Sound through Web Audio: tones with a short fade at both ends (no clicks),
// and sound files of the session decoded by the browser; a file it cannot
// decode is silent. Wave files and media files each have a channel.

const FADE_SECONDS = 0.005;
const TONE_GAIN = 0.2;

export class Sound {
  constructor() {
    this.context = null;
    this.playing = [null, null];  // per channel: {source, done}
  }

  // Browsers allow sound only after a click or key press on the page; the
  // Run button is one.
  unlock() {
    if (!this.context) this.context = new AudioContext();
    if (this.context.state === 'suspended') this.context.resume();
  }

  tone(frequency, ms) {
    if (!this.context) return;
    const ctx = this.context;
    const start = ctx.currentTime;
    const end = start + ms / 1000;
    const fade = Math.min(FADE_SECONDS, (end - start) / 2);
    const oscillator = new OscillatorNode(ctx, {type: 'sine', frequency});
    const gain = new GainNode(ctx, {gain: 0});
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(TONE_GAIN, start + fade);
    gain.gain.setValueAtTime(TONE_GAIN, end - fade);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain).connect(ctx.destination);
    oscillator.start(start);
    oscillator.stop(end);
  }

  // mode 0 waits (done is called when the sound ends), 1 plays once, 2 loops.
  async play({channel, data, mode}, done) {
    this.stop(channel);
    let buffer = null;
    if (this.context) {
      try {
        buffer = await this.context.decodeAudioData(data.buffer);
      } catch (e) {
        buffer = null;
      }
    }
    if (!buffer) {
      done();
      return;
    }
    // Sound the page may not play yet (no click on it so far) is silent but
    // takes its time, so that a script waiting for it goes on.
    if (this.context.state !== 'running') {
      if (mode === 0) setTimeout(done, buffer.duration * 1000);
      return;
    }
    const source = new AudioBufferSourceNode(this.context, {buffer, loop: mode === 2});
    source.connect(this.context.destination);
    const entry = {source, done};
    source.onended = () => {
      if (this.playing[channel] === entry) this.playing[channel] = null;
      if (mode === 0) done();
    };
    this.playing[channel] = entry;
    source.start();
  }

  stop(channel) {
    const entry = this.playing[channel];
    if (!entry) return;
    this.playing[channel] = null;
    entry.source.stop();
  }

  stopAll() {
    this.stop(0);
    this.stop(1);
  }
}
